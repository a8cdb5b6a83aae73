/*
 * Draws a glow as eight nested rectangle outlines, the faintest innermost, in the colour and
 * strength that set_color() stores.
 */
#include "game/ui/shine.hpp"

#include <algorithm>

#include "game/ui/resize_button.hpp"

namespace game {

Shine::Shine(std::string name) : engine::Panel(std::move(name)) { set_mouse_filter(engine::MouseFilter::Ignore); }

void Shine::set_color(engine::Color c) {
    shine_color_ = c;
    shine_tweak_ = on_mobile() ? 1.5f : 1.0f;
    queue_redraw();
}

void Shine::draw_control() {
    // Rings of light from the edge inwards, each fainter: what the glow shader gives, in lines.
    constexpr int kRings = 8;
    // On a 100 by 60 tile the depth is 13.2, so the rings step inwards by 1.65 and the last is
    // inset by 11.55.
    const float depth = std::min(size().x, size().y) * 0.22f;
    for (int i = 0; i < kRings; ++i) {
        const float t = static_cast<float>(i) / kRings;
        const float inset = depth * t;
        const float alpha = std::min(1.0f, 0.45f * (1.0f - t) * shine_tweak_) * shine_color_.a;
        const engine::Rect2 r{{inset, inset}, {size().x - 2 * inset, size().y - 2 * inset}};
        if (r.size.x <= 0 || r.size.y <= 0) break;
        // The extra half pixel of width makes neighbouring rings overlap, leaving no gaps.
        draw_rect(r, shine_color_.with_alpha(alpha), false, depth / kRings + 0.5f);
    }
}

}  // namespace game
