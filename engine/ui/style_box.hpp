#pragma once
#include <array>

#include "engine/math/color.hpp"
#include "engine/math/rect2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class CanvasItem;

// Sides of a rectangle, in the order margins and borders are stored.
enum Side : int { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };

// How a control's background is drawn: nothing, a flat box (colour, rounded corners, border,
// shadow) or a nine-patch texture. A value type: themes hand out copies and controls keep none.
struct StyleBox {
    enum class Kind : std::uint8_t { Empty, Flat, Texture };
    Kind kind = Kind::Empty;

    // Flat
    Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_center = true;
    std::array<float, 4> border{0, 0, 0, 0};            // widths per side
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> corner_radius{0, 0, 0, 0};     // top-left, top-right, bottom-right, bottom-left
    int corner_detail = 6;                              // segments per rounded corner
    Color shadow_color{0, 0, 0, 0.6f};
    float shadow_size = 0.0f;
    Vec2 shadow_offset;

    // Texture (nine-patch)
    TextureId texture = 0;
    Rect2 region;                                       // size 0: the whole texture
    std::array<float, 4> texture_margin{0, 0, 0, 0};    // the nine-patch cuts per side
    Color modulate = colors::kWhite;
    bool tile_center = false;

    // Space between the box's edge and its content; negative means "from the border or the
    // texture margin".
    std::array<float, 4> content_margin{-1, -1, -1, -1};

    static StyleBox empty() { return {}; }
    static StyleBox flat(Color bg, float radius = 0.0f, float border_width = 0.0f, Color border = colors::kWhite);
    static StyleBox nine_patch(TextureId tex, const Rect2& region, float margin);

    float margin(Side side) const;
    Vec2 minimum_size() const;      // the content margins on both axes
    Vec2 offset() const { return {margin(kSideLeft), margin(kSideTop)}; }
    Rect2 content_rect(const Rect2& outer) const;
    void set_content_margin_all(float m) { content_margin = {m, m, m, m}; }
    void set_corner_radius_all(float r) { corner_radius = {r, r, r, r}; }
    void set_border_all(float w) { border = {w, w, w, w}; }

    void draw(CanvasItem& item, const Rect2& rect) const;
};

}  // namespace engine
