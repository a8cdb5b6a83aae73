/*
 * Draws a bar filled to a fraction and animates that fraction and its colour with tweens. Both
 * animations write through set_value() and set_fill_color(), which ask for a redraw, so
 * draw_control() just paints the current state. The tweens need the node in the tree; outside it
 * show_ratio() jumps to its end value and flash() does nothing but log.
 */
#include "game/ui/segment.hpp"

#include <algorithm>

#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "game/core/log.hpp"

namespace game {

namespace {

// Shared by back, fill and rim, so that their corners line up.
constexpr float kPatch[4] = {6, 5, 6, 5};

// Goes towards white but keeps the alpha: {0.3, 0.8, 0.3} at 0.3 becomes {0.51, 0.86, 0.51}.
engine::Color lightened(engine::Color c, float t) { return c.lerp(engine::Color{1, 1, 1, c.a}, t); }

}  // namespace

Segment::Segment(std::string name) : engine::Control(std::move(name)) { set_mouse_filter(engine::MouseFilter::Ignore); }

void Segment::enter_tree() {
    engine::Control::enter_tree();
    // A node can enter the tree again; pictures already loaded are kept.
    if (back_) return;
    back_ = engine::textures().load("art/ui/bar_bg.png");
    fill_ = engine::textures().load("art/ui/bar_fill.png");
    rim_ = engine::textures().load("art/ui/bar_border.png");
}

void Segment::set_value(double v) {
    value_ = std::clamp(v, 0.0, 1.0);
    queue_redraw();
}

void Segment::set_fill_color(engine::Color c) {
    fill_color_ = c;
    queue_redraw();
}

bool Segment::running() const { return progress_ && progress_->is_running(); }

void Segment::show_ratio(double d, double start, double end) {
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        set_value(end);
        return;
    }
    // The old run must end first, or two tweens would write the value in the same frames.
    if (progress_) progress_->kill();
    progress_ = engine::create_tween(this);
    auto set = [this](double v) { set_value(v); };
    progress_->tween_property<double>(set, value_, start, 0.3);
    progress_->tween_property<double>(set, start, end, std::max(d, 0.0));
    if (shine_on_end) progress_->tween_callback([this] { flash(); });
}

void Segment::flash() {
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        return;
    }
    if (flash_) flash_->kill();
    const engine::Color base = fill_color_;
    auto set = [this](engine::Color c) { set_fill_color(c); };
    flash_ = engine::create_tween(this);
    flash_->tween_property<engine::Color>(set, base, lightened(base, 0.3f), 0.5);
    flash_->tween_property<engine::Color>(set, lightened(base, 0.3f), base, 0.3);
}

void Segment::stop_progress() {
    if (progress_) progress_->kill();
    // Dropping the tween makes running() false at once. The flash has its own tween and is not
    // touched.
    progress_.reset();
    set_value(0.0);
}

void Segment::draw_control() {
    const engine::Rect2 all{{}, size()};
    if (back_) draw_nine_patch(back_, all, {}, kPatch);
    // A 200 wide bar at 0.25 is clipped at 50; at 0 the fill is skipped.
    const float w = all.size.x * static_cast<float>(value_);
    if (fill_ && w > 0.0f) {
        // The fill keeps its rounded ends: it is drawn whole and clipped to the filled part.
        draw_clip_begin({{}, {w, all.size.y}});
        draw_nine_patch(fill_, all, {}, kPatch, fill_color_);
        draw_clip_end();
    }
    // Drawn last, so the rim covers the cut edge of the fill along the border.
    if (rim_) draw_nine_patch(rim_, all, {}, kPatch);
}

}  // namespace game
