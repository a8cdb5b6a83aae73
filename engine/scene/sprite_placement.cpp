/*
 * Stores how a picture sits about its node and computes its rectangle; mirroring leaves that
 * rectangle unchanged.
 */
#include "engine/scene/sprite_placement.hpp"

namespace engine {

void SpritePlacement::set_centered(bool on) {
    centered_ = on;
    queue_redraw();
}

void SpritePlacement::set_offset(Vec2 offset) {
    offset_ = offset;
    queue_redraw();
}

void SpritePlacement::set_flip_h(bool on) {
    flip_h_ = on;
    queue_redraw();
}

void SpritePlacement::set_flip_v(bool on) {
    flip_v_ = on;
    queue_redraw();
}

Rect2 SpritePlacement::placed(Vec2 size) const {
    Vec2 pos = offset_;
    // A 32 × 16 picture with no offset starts at (-16, -8).
    if (centered_) pos -= size * 0.5f;
    return {pos, size};
}

}  // namespace engine
