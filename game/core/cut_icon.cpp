/*
 * Stores how an icon is cut from its sheet and works out the rectangle a cell covers. Each setter
 * forces its value into range where it has one, then emits cut_signal, even if nothing changed.
 */
#include "game/core/cut_icon.hpp"

#include <algorithm>
#include <string>

#include "game/core/errors.hpp"

namespace game {

void CutIcon::set_origin(engine::TextureId texture, engine::Vec2 size) {
    origin_ = texture;
    origin_size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    cut();
}

void CutIcon::set_hframes(int n) {
    if (n < 1) Errors::log_error_message("icon with " + std::to_string(n) + " columns; 1 is used");
    hframes_ = std::clamp(n, 1, MAX_FRAMES);
    cut();
}

void CutIcon::set_vframes(int n) {
    if (n < 1) Errors::log_error_message("icon with " + std::to_string(n) + " rows; 1 is used");
    vframes_ = std::clamp(n, 1, MAX_FRAMES);
    cut();
}

void CutIcon::set_frame(int n) {
    // Limited by MAX_FRAME and not by the grid, so the frame may be set before the columns and
    // rows; clamped_frame() applies the grid later.
    frame_ = std::clamp(n, 0, MAX_FRAME);
    cut();
}

void CutIcon::set_margin(engine::Vec2 m) {
    margin_ = m;
    cut();
}

void CutIcon::set_offset(engine::Vec2 o) {
    offset_ = o;
    cut();
}

void CutIcon::set_tint(engine::Color c) {
    tint_ = c;
    cut();
}

int CutIcon::clamped_frame(int n) const { return std::clamp(n, 0, hframes_ * vframes_ - 1); }

engine::Rect2 CutIcon::region(int n) const {
    if (hframes_ == 1 && vframes_ == 1) return {{0, 0}, origin_size_};
    // Whole pixels per cell, as the sheets are drawn on a pixel grid.
    const float cell_w = static_cast<float>(static_cast<int>(origin_size_.x) / hframes_);
    const float cell_h = static_cast<float>(static_cast<int>(origin_size_.y) / vframes_);
    const int cell = clamped_frame(n);
    // Cells count row by row: in 4 columns of 32 pixel cells, cell 6 is column 2, row 1, at (64,
    // 32).
    const engine::Vec2 corner{static_cast<float>(cell % hframes_) * cell_w, static_cast<float>(cell / hframes_) * cell_h};
    const engine::Vec2 size{std::max(cell_w - 2.0f * margin_.x, 0.0f), std::max(cell_h - 2.0f * margin_.y, 0.0f)};
    return {corner + margin_ + offset_, size};
}

}  // namespace game
