/*
 * Draws an effect's icon stretched to its size, with a stack count on top, and resets it for
 * reuse.
 */
#include "game/combat/buff_icon.hpp"

#include <string>

#include "engine/resources/texture_table.hpp"

namespace game {

BuffIcon::BuffIcon() : engine::Node2D("BuffIcon") {}

void BuffIcon::set_count(double c) {
    count_ = c;
    queue_redraw();
}

void BuffIcon::recycle() {
    texture = 0;
    stackable = false;
    count_ = 1.0;
    set_scale({1.0f, 1.0f});
    queue_redraw();
}

void BuffIcon::draw() {
    if (texture != 0) {
        engine::Rect2 source{{0.0f, 0.0f}, size};
        // Without texture info the source area falls back to the icon's own size.
        if (const auto* info = engine::textures().info(texture))
            source = engine::Rect2{{0.0f, 0.0f}, {static_cast<float>(info->width), static_cast<float>(info->height)}};
        draw_texture_rect_region(texture, engine::Rect2{{0.0f, 0.0f}, size}, source);
    }
    // The count is cut to a whole number: 2.7 shows 2.
    if (count_ > 1.0) draw_string(0, FONT_SIZE, {0.0f, size.y}, std::to_string(static_cast<long long>(count_)), engine::colors::kWhite, 1.0f);
}

}  // namespace game
