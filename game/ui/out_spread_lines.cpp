/*
 * Draws a ring of thin random triangles that point inwards, for a limited time. show_lines()
 * resets both clocks and turns on processing; process() then ends the effect at duration_ or asks
 * for a redraw at each switch. draw() picks new random angles and lengths every time, so a setter
 * that queues a redraw also reshuffles the lines.
 */
#include "game/ui/out_spread_lines.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

OutSpreadLines::OutSpreadLines(std::string name) : engine::Node2D(std::move(name)), triangle_(3) {
    hide();
    set_process(false);
}

void OutSpreadLines::set_amount(int n) {
    // The lower bound also keeps draw() from dividing by zero.
    amount_ = std::clamp(n, 50, 10000);
    queue_redraw();
}
void OutSpreadLines::set_color(engine::Color c) {
    color_ = c;
    queue_redraw();
}
void OutSpreadLines::set_width(float w) {
    width_ = std::clamp(w, 1.0f, 5.0f);
    queue_redraw();
}
void OutSpreadLines::set_duration(double seconds) { duration_ = std::clamp(seconds, 1.0, 5.0); }

void OutSpreadLines::show_lines() {
    shown_ = 0.0;
    clock_ = 0.0;
    running_ = true;
    show();
    set_process(true);
    queue_redraw();
}

void OutSpreadLines::hide_lines() {
    running_ = false;
    hide();
    set_process(false);
}

void OutSpreadLines::process(double delta) {
    if (!running_) return;
    shown_ += delta;
    if (shown_ >= duration_) {
        hide_lines();
        return;
    }
    clock_ += delta;
    if (clock_ >= SWITCH) {
        // Keeps the remainder, so the rhythm doesn't drift: 0.25 s leaves 0.05 s. A long frame
        // still causes a single redraw.
        clock_ = std::fmod(clock_, SWITCH);
        queue_redraw();
    }
}

void OutSpreadLines::draw() {
    const double sector = 2.0 * std::numbers::pi / amount_;
    // With 100 lines and width 2, a sector is 3.6 degrees and spread 0.45 degrees to either side,
    // about 31 units across at the far end.
    const double spread = sector / 16.0 * width_;
    // The two far corners are the middle direction turned by -spread and +spread: one sine and
    // cosine a line instead of three.
    const double cs = std::cos(spread), sn = std::sin(spread);
    for (int i = 0; i < amount_; ++i) {
        const double angle = sector * i + random_.randf() * sector;
        const float near = static_cast<float>(random_.randf_range(NEAR_MIN, NEAR_MAX));
        const double x = std::cos(angle), y = std::sin(angle);
        triangle_[0] = {static_cast<float>((x * cs + y * sn) * FAR), static_cast<float>((y * cs - x * sn) * FAR)};
        triangle_[1] = {static_cast<float>((x * cs - y * sn) * FAR), static_cast<float>((y * cs + x * sn) * FAR)};
        triangle_[2] = {static_cast<float>(x * near), static_cast<float>(y * near)};
        draw_polygon(triangle_, color_);
    }
}

}  // namespace game
