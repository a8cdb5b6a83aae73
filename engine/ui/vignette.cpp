/*
 * Draws a frame of four gradient quads, dark at the outer corners and transparent at the inner
 * ones; each setter stores its value and queues a redraw.
 */
#include "engine/ui/vignette.hpp"

#include <algorithm>

namespace engine {

Vignette::Vignette(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Ignore); }

void Vignette::set_opacity_amount(float a) {
    opacity_ = std::clamp(a, 0.0f, 1.0f);
    queue_redraw();
}

void Vignette::set_intensity(float i) {
    intensity_ = std::clamp(i, 0.0f, 1.0f);
    queue_redraw();
}

void Vignette::set_color(Color c) {
    color_ = c;
    queue_redraw();
}

void Vignette::draw_control() {
    if (opacity_ <= 0.0f || intensity_ <= 0.0f) return;
    const Vec2 s = size();
    // Half the size times the intensity: 200 by 100 at 0.5 gives an inset of 50 by 25, and at 1
    // the inner corners meet in the centre.
    const Vec2 inset = s * 0.5f * intensity_;
    const Color dark = color_.with_alpha(color_.a * opacity_);
    const Color clear = color_.with_alpha(0.0f);
    // Four bands from the edge (dark) to the inner rectangle (clear), corners shared.
    const Vec2 o[4] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    const Vec2 in[4] = {inset, {s.x - inset.x, inset.y}, s - inset, {inset.x, s.y - inset.y}};
    for (int k = 0; k < 4; ++k) {
        // Wraps round, so the fourth band joins the last corner to the first.
        const int n = (k + 1) % 4;
        const Vec2 band[4] = {o[k], o[n], in[n], in[k]};
        const Color shade[4] = {dark, dark, clear, clear};
        draw_polygon_points(band, colors::kWhite, shade);
    }
}

}  // namespace engine
