/*
 * Turns a count of units into the fraction that the base bar shows, and refills it over time.
 * Changes of the count go through set_count(), which keeps count_ and the drawn value in step.
 * reload() drives it with a tween and ends in finish_reload(), which restores the opacity and
 * reports.
 */
#include "game/ui/segment_progress.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/tween.hpp"
#include "game/core/errors.hpp"

namespace game {

SegmentProgress::SegmentProgress(std::string name) : Segment(std::move(name)) {}

void SegmentProgress::init(int units, engine::Color color) {
    set_opacity(1.0f);
    set_fill_color(color);
    set_max_count(units);
    queue_redraw();
}

void SegmentProgress::set_max_count(int units) {
    if (units < 1) {
        Errors::log_error_message("segment bar of " + std::to_string(units) + " units; 1 is used");
        units = 1;
    }
    max_count_ = units;
    // The fraction depends on the maximum, so the unchanged count is shown anew.
    set_count(count_);
}

void SegmentProgress::set_count(int c) {
    // The count is kept as given; only the drawn fraction is limited, so 7 of 5 shows a full bar.
    count_ = c;
    set_value(static_cast<double>(count_) / max_count_);
}

void SegmentProgress::cost(int c) { set_count(std::max(count_ - c, 0)); }

bool SegmentProgress::reloading() const { return reload_ && reload_->is_running(); }

void SegmentProgress::reload(double d) {
    if (reload_) reload_->kill();
    reload_.reset();
    // Only the missing units take time: d = 4 with 2 of 8 left gives 4 x 6 / 8 = 3 s.
    const double duration = std::max(d, 0.0) * (max_count_ - count_) / max_count_;
    if (duration <= 0.0 || !is_inside_tree()) {
        set_count(max_count_);
        finish_reload();
        return;
    }
    set_opacity(static_cast<float>(RELOAD_ALPHA));
    reload_ = engine::create_tween(this);
    // Rounded down, so a unit counts only once it is fully refilled.
    reload_->tween_property<double>([this](double v) { set_count(static_cast<int>(std::floor(v))); },
                                    static_cast<double>(count_), static_cast<double>(max_count_), duration);
    reload_->tween_callback([this] { finish_reload(); });
}

void SegmentProgress::finish_reload() {
    set_opacity(1.0f);
    reload_completed.emit();
}

void SegmentProgress::draw_control() {
    Segment::draw_control();
    if (count_ < 2) return;
    const float unit = size().x / static_cast<float>(max_count_);
    // Lines stand between filled units only: 3 of 5 on a width of 100 gives lines at 20 and 40.
    for (int i = 1; i < count_ && i < max_count_; ++i) {
        const float x = std::round(unit * static_cast<float>(i));
        draw_line({x, PADDING}, {x, size().y - PADDING}, divider_color, 1.0f);
    }
}

}  // namespace game
