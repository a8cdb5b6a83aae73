/*
 * Draws a toggle as a pin from lines and circles, and shows its state by opacity. Positions and
 * the head's radius scale with the shorter side, while outline widths stay fixed.
 */
#include "game/ui/pin.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {
constexpr engine::Color kRim{0.11f, 0.08f, 0.13f, 1.0f};
constexpr engine::Color kHead{0.86f, 0.2f, 0.16f, 1.0f};
constexpr engine::Color kShine{1.0f, 0.7f, 0.62f, 1.0f};
constexpr engine::Color kNeedle{0.85f, 0.85f, 0.9f, 1.0f};
}  // namespace

Pin::Pin(std::string name) : engine::BaseButton(std::move(name)) {
    set_toggle_mode(true);
    set_focus_mode(engine::FocusMode::None);
}

void Pin::show_pin(bool show, bool b) {
    set_visible(show);
    set_pressed_no_signal(b);
    // Set here as well as in on_toggled(), since the pressed state is changed without a signal.
    set_opacity(b ? 1.0f : 0.3f);
}

void Pin::on_toggled(bool on) { set_opacity(on ? 1.0f : 0.3f); }

void Pin::draw_control() {
    const float s = std::min(size().x, size().y);
    const engine::Vec2 head{s * 0.6f, s * 0.38f};
    // At side 20 the radius is 6 and the head's centre is (12, 7.6), so the rim of 7.5 just fits
    // under the top edge.
    const float r = s * 0.3f;
    // Needle first, then the round head over it, leaning right like a pin pushed in.
    draw_line({s * 0.18f, s * 0.88f}, head, kRim, 3.0f, true);
    draw_line({s * 0.2f, s * 0.86f}, head, kNeedle, 1.5f, true);
    draw_circle(head, r + 1.5f, kRim);
    draw_circle(head, r, kHead);
    draw_circle(head + engine::Vec2{-r * 0.35f, -r * 0.35f}, r * 0.35f, kShine);
}

}  // namespace game
