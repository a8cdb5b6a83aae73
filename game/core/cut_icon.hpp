#pragma once
#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"

namespace game {

// An icon cut out of a sprite sheet (skill icons, tree slots, buildings, cards, hero items).
// Views re-cut whenever it emits `cut`, which every assignment of the sheet, the grid, the
// frame, the margin, the offset or the tint does, so an icon edited live updates its views.
class CutIcon {
public:
    static constexpr int MAX_FRAMES = 1024;
    static constexpr int MAX_FRAME = 1048576;

    engine::Signal<> cut_signal;
    void cut() { cut_signal.emit(); }

    // The sheet and its size in pixels (a texture id 0 is no picture).
    void set_origin(engine::TextureId texture, engine::Vec2 size);
    engine::TextureId origin() const { return origin_; }
    engine::Vec2 origin_size() const { return origin_size_; }
    // Columns and rows, 1 to 1024.
    void set_hframes(int n);
    int hframes() const { return hframes_; }
    void set_vframes(int n);
    int vframes() const { return vframes_; }
    // The cell shown, counted row by row, 0 to 1048576 (the cut clamps it to the grid).
    void set_frame(int n);
    int frame() const { return frame_; }
    // Pixels cut away on each side of a cell, and a shift of the cut inside the sheet.
    void set_margin(engine::Vec2 m);
    engine::Vec2 margin() const { return margin_; }
    void set_offset(engine::Vec2 o);
    engine::Vec2 offset() const { return offset_; }
    void set_tint(engine::Color c);
    engine::Color tint() const { return tint_; }

    // The animation: cells start up to but not including end loop at fps; start2..end2 is an
    // extra range played once.
    bool animated = false;
    double fps = 5.0;
    int start = 0, end = 0;
    int start2 = 0, end2 = 0;

    // The cell number actually shown: frame (or the given one) kept inside the grid.
    int clamped_frame(int n) const;
    int clamped_frame() const { return clamped_frame(frame_); }
    // The sheet rectangle shown for cell n (a 1 by 1 grid shows the whole sheet). Never negative
    // in size, whatever the margin.
    engine::Rect2 region(int n) const;
    engine::Rect2 region() const { return region(frame_); }

private:
    engine::TextureId origin_ = 0;
    engine::Vec2 origin_size_;
    int hframes_ = 1;
    int vframes_ = 1;
    int frame_ = 0;
    engine::Vec2 margin_;
    engine::Vec2 offset_;
    engine::Color tint_;
};

}  // namespace game
