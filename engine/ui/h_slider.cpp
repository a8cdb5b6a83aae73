/*
 * Maps a pointer position or arrow key to a number in a range and draws that number as a grabber
 * on a track. Input reaches set_value, which snaps the number, stores it and emits value_changed
 * only if it differs. Drawing goes the other way, turning the stored value back into an x through
 * ratio. Both directions inset the track by the grabber radius, so the two must change together.
 */
#include "engine/ui/h_slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/pointer.hpp"

namespace engine {

HSlider::HSlider(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

void HSlider::set_range(double min, double max) {
    // Bounds given in reverse are swapped, so min_ <= max_ holds, as std::clamp in snap requires.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    // The old value may now lie outside the range or off a step; it is corrected without emitting
    // value_changed.
    set_value_no_signal(value_);
}

double HSlider::snap(double v) const {
    v = std::clamp(v, min_, max_);
    // Steps count from min_, not from zero. The second clamp matters when the range is no whole
    // number of steps: with 0 to 10 and step 4, 10 rounds to 12 and is brought back to 10.
    if (step_ > 0.0) v = std::clamp(min_ + std::round((v - min_) / step_) * step_, min_, max_);
    return v;
}

void HSlider::set_value_no_signal(double v) {
    value_ = snap(v);
    queue_redraw();
}

void HSlider::set_value(double v) {
    const double s = snap(v);
    // Comparing after snapping keeps a drag within one step from emitting repeatedly.
    if (s == value_) return;
    value_ = s;
    queue_redraw();
    value_changed.emit(value_);
}

double HSlider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

Vec2 HSlider::content_minimum_size() const {
    const auto r = static_cast<float>(theme_constant("grabber_radius"));
    return {r * 4, r * 2};
}

void HSlider::set_from_x(float x) {
    const auto r = static_cast<float>(theme_constant("grabber_radius"));
    // The floor of 1 avoids dividing by zero on a very narrow slider. With width 200 and radius 8
    // the span is 184, so x = 100 gives 92 / 184, the middle of the range.
    const float span = std::max(1.0f, size().x - 2 * r);
    set_value(min_ + (max_ - min_) * std::clamp((x - r) / span, 0.0f, 1.0f));
}

void HSlider::draw_control() {
    const auto r = static_cast<float>(theme_constant("grabber_radius"));
    const float cy = size().y * 0.5f;
    const Rect2 track{r, cy - 3, std::max(0.0f, size().x - 2 * r), 6};
    theme_stylebox("slider").draw(*this, track);
    const float gx = r + track.size.x * static_cast<float>(ratio());
    theme_stylebox("grabber_area").draw(*this, {track.position, {gx - r, track.size.y}});
    const Color g = editable_ ? theme_color("grabber_color") : theme_color("grabber_disabled_color");
    draw_circle({gx, cy}, is_hovered() || dragging_ ? r * 1.1f : r, g);
}

void HSlider::gui_input(const InputEvent& ev) {
    if (!editable_) return;
    if (auto p = primary_pointer(ev)) {
        switch (p->phase) {
            case PointerPhase::Press:
                dragging_ = true;
                // Saved before set_from_x, so a click that jumps the value and is released in
                // place still reports a change in drag_ended.
                drag_start_value_ = value_;
                drag_started.emit();
                set_from_x(p->position.x);
                accept_event();
                break;
            case PointerPhase::Move:
                if (dragging_ && p->held) {
                    set_from_x(p->position.x);
                    accept_event();
                }
                break;
            case PointerPhase::Release:
                if (dragging_) {
                    dragging_ = false;
                    drag_ended.emit(value_ != drag_start_value_);
                    accept_event();
                }
                break;
        }
        return;
    }
    if (const auto* k = ev.as<KeyEvent>(); k && k->pressed && (k->keycode == key::kLeft || k->keycode == key::kRight)) {
        // A continuous slider moves by a twentieth of its range per key press, 0.05 for 0 to 1.
        const double step = step_ > 0.0 ? step_ : (max_ - min_) / 20.0;
        set_value(value_ + (k->keycode == key::kLeft ? -step : step));
        accept_event();
    }
}

}  // namespace engine
