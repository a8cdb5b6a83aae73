/*
 * Picks one cell of a texture or region and draws it at the node. source_rect() finds the cell in
 * texture pixels, rect() passes its size to placed(), and draw() uses both. Changes to the grid go
 * back through set_frame(), which keeps the index inside it.
 */
#include "engine/scene/sprite_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/resources/texture_table.hpp"

namespace engine {

void Sprite2D::set_texture(TextureId texture) {
    if (texture_ == texture) return;
    texture_ = texture;
    queue_redraw();
    texture_changed.emit();
}

void Sprite2D::set_region_enabled(bool on) {
    region_enabled_ = on;
    queue_redraw();
}

void Sprite2D::set_region_rect(const Rect2& region) {
    region_ = region;
    queue_redraw();
}

void Sprite2D::set_hframes(int n) {
    hframes_ = std::max(1, n);
    // Fewer columns can strand the index: frame 7 of a 4 × 2 sheet becomes 3 at 2 × 2, and
    // frame_changed fires.
    set_frame(frame_);
    queue_redraw();
}

void Sprite2D::set_vframes(int n) {
    vframes_ = std::max(1, n);
    set_frame(frame_);
    queue_redraw();
}

void Sprite2D::set_frame(int frame) {
    frame = std::clamp(frame, 0, frame_count() - 1);
    if (frame == frame_) return;
    frame_ = frame;
    queue_redraw();
    frame_changed.emit();
}

Rect2 Sprite2D::source_rect() const {
    Rect2 sheet = region_;
    if (!region_enabled_) {
        const TextureInfo* info = textures().info(texture_);
        sheet = info ? Rect2{0, 0, static_cast<float>(info->width), static_cast<float>(info->height)} : Rect2{};
    }
    // Cells are whole pixels, as sheets are cut on a pixel grid.
    const float w = std::floor(sheet.size.x / static_cast<float>(hframes_));
    const float h = std::floor(sheet.size.y / static_cast<float>(vframes_));
    // With 4 columns, frame 5 is column 1, row 1.
    const Vec2i c = frame_coords();
    return {sheet.position + Vec2{c.x * w, c.y * h}, {w, h}};
}

Rect2 Sprite2D::rect() const {
    const Vec2 size = source_rect().size;
    return placed(size);
}

void Sprite2D::draw() {
    if (!texture_) return;
    const Rect2 src = source_rect();
    // Also catches a texture without info, whose sheet is empty, and cells floored to zero.
    if (src.size.x <= 0 || src.size.y <= 0) return;
    draw_texture_rect_region(texture_, rect(), src, colors::kWhite, flip_h(), flip_v());
}

}  // namespace engine
