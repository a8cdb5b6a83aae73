/*
 * Drives the screen-edge darkening in three uses. A settings change shows or hides the overlay
 * through apply_setting(), start() and stop() switch a pulse that process() works out frame by
 * frame, and shut_down() plays the switch-off as one tween. All of them write the node's
 * visibility or opacity, so the last one to run decides what is seen. The line and dot are built
 * with the node but stay transparent until shut_down() fades them in.
 */
#include "game/ui/vignette.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/gui.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

namespace {

// The switch-off dot: a round spot of light.
class Dot : public engine::Control {
public:
    Dot() : engine::Control("Dot") { set_mouse_filter(engine::MouseFilter::Ignore); }

protected:
    void draw_control() override {
        const float r = std::min(size().x, size().y) * 0.5f;
        draw_circle(size() * 0.5f, r, {0.85f, 0.95f, 1.0f, 0.35f});
        draw_circle(size() * 0.5f, r * 0.6f, engine::colors::kWhite);
    }
};

// Centre anchors with offsets of half the size each way hold the control in the middle of its
// parent: a width of 24 gives offsets -12 and 12. The pivot at half the size makes a later scale
// shrink or grow it about its own middle.
void centre(engine::Control* c, engine::Vec2 size) {
    c->set_anchors_preset(engine::LayoutPreset::Center);
    c->set_offset(engine::kSideLeft, -size.x / 2);
    c->set_offset(engine::kSideRight, size.x / 2);
    c->set_offset(engine::kSideTop, -size.y / 2);
    c->set_offset(engine::kSideBottom, size.y / 2);
    c->set_pivot_offset(size * 0.5f);
}

}  // namespace

Vignette::Vignette(std::string name) : engine::Vignette(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    line_ = make_child<engine::ColorRect>(engine::Color{0.9f, 0.97f, 1.0f, 1.0f}, "Line");
    line_->set_mouse_filter(engine::MouseFilter::Ignore);
    centre(line_, {engine::Gui::kDesignWidth, 4});
    dot_ = make_child<Dot>();
    centre(dot_, {24, 24});
    set_process(false);
}

void Vignette::ready() {
    engine::Vignette::ready();
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    line_->set_opacity(0.0f);
    dot_->set_opacity(0.0f);
    if (has_services()) {
        Global& g = svc().global;
        g.screen_vignette_changed.connect(this, [this] { apply_setting(); });
        g.less_effect_changed.connect(this, [this] { apply_setting(); });
    }
    apply_setting();
    // A pulsing vignette waits hidden for start(). This has to follow apply_setting(), which may
    // just have shown it.
    if (tween) stop();
}

void Vignette::apply_setting() {
    if (!has_services()) return;
    const Global& g = svc().global;
    if (affect_by == SCREEN_VIGNETTE) set_visible(g.screen_vignette);
    else if (affect_by == LESS_EFFECT) set_visible(!g.less_effect);
}

void Vignette::start() {
    // A repeated start() is ignored, so a running pulse does not jump back to its first beat.
    if (showing_) return;
    show();
    showing_ = true;
    t_ = 0.0;
    // The same opacity process() gives at t_ = 0, so the first frame makes no jump.
    set_opacity_amount(PULSE);
    set_process(true);
}

void Vignette::stop() {
    set_process(false);
    hide();
    showing_ = false;
    set_opacity_amount(0.0f);
}

void Vignette::process(double) {
    // Real time, so the warning beats at the same pace at any game speed.
    const double dt = tree() ? tree()->real_delta() : 0.0;
    // The opacity is a triangle wave: 0.15 at 0 s, 0 at 1 s, then back up towards 0.15 at 2 s.
    // fmod keeps the remainder, so 1.9 s plus a frame of 0.2 s goes on from 0.1 s.
    t_ = std::fmod(t_ + dt, MAX);
    set_opacity_amount(static_cast<float>(std::fabs(t_ - 1.0) * PULSE));
}

void Vignette::set_vignette_intensity(float v) {
    // Only the lower end of the stored value is limited: 300 passes 0.3 to the base class, while
    // 1500 is stored as it is and passes 1.
    intensity_ = std::max(v, 0.0f);
    set_intensity(std::clamp(intensity_ / 1000.0f, 0.0f, 1.0f));
}

void Vignette::shut_down() {
    // An earlier run leaves the line at width 0 and the dot at scale 0, so both are put back
    // before fading in.
    line_->set_scale({1, 1});
    dot_->set_scale({1, 1});
    line_->set_opacity(0.0f);
    dot_->set_opacity(0.0f);
    line_->set_pivot_offset(line_->size() * 0.5f);
    dot_->set_pivot_offset(dot_->size() * 0.5f);
    set_vignette_intensity(0.0f);
    set_opacity_amount(1.0f);
    show();
    // The steps last d, d/2 and d/2, together 2d: 0.4 at a speed scale of 1, 0.8 at 2.
    const double d = 0.2 * (has_services() ? svc().global.speed_scale() : 1.0);
    engine::Control* line = line_;
    engine::Control* dot = dot_;
    auto tw = engine::create_tween(this);
    tw->set_parallel(true);
    tw->tween_property<float>([this](float v) { set_vignette_intensity(v); }, 0.0f, 300.0f, d);
    tw->tween_property<float>([line](float a) { line->set_opacity(a); }, 0.0f, 1.0f, d);
    tw->tween_property<float>([dot](float a) { dot->set_opacity(a); }, 0.0f, 1.0f, d);
    tw->chain();
    tw->tween_property<engine::Vec2>([line](engine::Vec2 s) { line->set_scale(s); }, {1, 1}, {0, 1}, d / 2);
    tw->tween_property<engine::Vec2>([dot](engine::Vec2 s) { dot->set_scale(s); }, {1, 1}, {2, 2}, d / 2);
    tw->chain();
    // The dot starts from the doubled size the step before left it at, and vanishes while the dark
    // closes in from 300 to 1000.
    tw->tween_property<engine::Vec2>([dot](engine::Vec2 s) { dot->set_scale(s); }, {2, 2}, {0, 0}, d / 2);
    tw->tween_property<float>([this](float v) { set_vignette_intensity(v); }, 300.0f, 1000.0f, d / 2);
}

}  // namespace game
