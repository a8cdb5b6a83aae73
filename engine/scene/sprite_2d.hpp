#pragma once
#include "engine/scene/sprite_placement.hpp"

namespace engine {

// A texture, or a cell of a sprite sheet, drawn at the node. The sheet (the whole texture, or
// `region` when enabled) is split into hframes × vframes cells counted row by row.
class Sprite2D : public SpritePlacement {
public:
    using SpritePlacement::SpritePlacement;

    void set_texture(TextureId texture);
    TextureId texture() const { return texture_; }

    void set_region_enabled(bool on);
    bool region_enabled() const { return region_enabled_; }
    void set_region_rect(const Rect2& region);
    Rect2 region_rect() const { return region_; }

    void set_hframes(int n);
    int hframes() const { return hframes_; }
    void set_vframes(int n);
    int vframes() const { return vframes_; }
    // Out-of-range frames are clamped to the sheet.
    void set_frame(int frame);
    int frame() const { return frame_; }
    void set_frame_coords(Vec2i coords) { set_frame(coords.y * hframes_ + coords.x); }
    Vec2i frame_coords() const { return {frame_ % hframes_, frame_ / hframes_}; }
    int frame_count() const { return hframes_ * vframes_; }

    // The part of the texture drawn, in texture pixels.
    Rect2 source_rect() const;
    // Where it is drawn, in the node's space.
    Rect2 rect() const;

    Signal<> frame_changed;
    Signal<> texture_changed;

protected:
    void draw() override;

private:
    TextureId texture_ = 0;
    Rect2 region_;
    int hframes_ = 1;
    int vframes_ = 1;
    int frame_ = 0;
    bool region_enabled_ = false;
};

}  // namespace engine
