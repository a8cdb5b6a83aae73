/*
 * Draws a slanted band of light, added onto what lies behind it, at the place given by a progress
 * value, and ignores the mouse.
 */
#include "engine/ui/shine_sweep.hpp"

#include <algorithm>

namespace engine {

ShineSweep::ShineSweep(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_blend_mode(BlendMode::Add);
}

void ShineSweep::set_progress(float p) {
    progress_ = std::clamp(p, 0.0f, 1.0f);
    queue_redraw();
}
void ShineSweep::set_band_width(float w) {
    band_ = std::max(1.0f, w);
    queue_redraw();
}
void ShineSweep::set_slant(float dx) {
    slant_ = dx;
    queue_redraw();
}
void ShineSweep::set_color(Color c) {
    color_ = c;
    queue_redraw();
}

void ShineSweep::draw_control() {
    if (progress_ <= 0.0f || progress_ >= 1.0f) return;
    const Vec2 s = size();
    // The band's centre runs from fully left of the control to fully right of it.
    const float travel = s.x + band_ + std::abs(slant_);
    // For a width of 200, band 40 and slant 30, the bottom centre runs from -50 to 220, so the
    // band is just outside at both ends.
    const float cx = -band_ * 0.5f - std::max(0.0f, slant_) + travel * progress_;
    const float h = band_ * 0.5f;
    const Color edge = color_.with_alpha(0.0f);
    draw_clip_begin(Rect2({}, s));
    // Two halves meet at the centre line, each fading to zero alpha at its outer edge.
    draw_polygon({{cx - h + slant_, 0}, {cx + slant_, 0}, {cx, s.y}, {cx - h, s.y}}, colors::kWhite, {edge, color_, color_, edge});
    draw_polygon({{cx + slant_, 0}, {cx + h + slant_, 0}, {cx + h, s.y}, {cx, s.y}}, colors::kWhite, {color_, edge, edge, color_});
    draw_clip_end();
}

}  // namespace engine
