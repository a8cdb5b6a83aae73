#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect2.hpp"
#include "engine/math/transform2d.hpp"
#include "engine/math/vec2.hpp"

namespace engine {

// Handles into the engine's texture and font tables (see resources). 0 is "none".
using TextureId = std::uint32_t;
using FontId = std::uint32_t;

enum class BlendMode : std::uint8_t { Mix, Add, Multiply, Premultiplied };

enum class DrawKind : std::uint8_t {
    Rect,         // rect, filled or outlined with width
    Circle,       // centre a, radius, filled or outlined
    Line,         // a to b, width
    Polyline,     // points, width, antialiased; closed when kDrawClosed
    Polygon,      // filled convex or concave polygon (points), per-item colour
    TextureRect,  // texture region src drawn into rect, flip flags, tint in colour
    NinePatch,    // texture region src, margins, drawn into rect
    Text,         // UTF-8 text at a (baseline-left), font, size, outline
    ClipPush,     // clip later items of this canvas item to rect (in its space) until ClipPop
    ClipPop,
    Backdrop,     // what is drawn under rect so far, blurred by radius px (a downscaled copy will
                  // do), then multiplied by colour: the dimmed backdrop behind popups
};

enum DrawFlags : std::uint8_t {
    kDrawFilled = 1u << 0,
    kDrawAntialiased = 1u << 1,
    kDrawFlipH = 1u << 2,
    kDrawFlipV = 1u << 3,
    kDrawClosed = 1u << 4,
    kDrawTileCenter = 1u << 5,  // nine-patch: tile the centre instead of stretching
    kDrawNearest = 1u << 6,     // textures: nearest-neighbour filtering (pixel art)
    kDrawSilhouette = 1u << 7,  // textures: the picture's alpha filled with the colour (outlines)
};

// One entry of a picture's colour swap: texels within `tolerance` of `from` on every colour
// channel take `to`, blended in by `amount` (0 leaves the picture alone, 1 swaps fully); the
// texel's alpha stays. Entries are tried in order and the first match wins.
struct ColorSwap {
    Color from;
    Color to;
    float tolerance = 0.01f;
    float amount = 1.0f;
    friend bool operator==(const ColorSwap&, const ColorSwap&) = default;
};

// The swap applied to RGBA8 pixels in place: what a back end without shaders bakes into a copy of
// the texture, and what headless runs check against.
void apply_color_swap(std::span<std::uint8_t> rgba_pixels, std::span<const ColorSwap> swaps);

// One command. Coordinates are in the space of `xform`, which the collector sets to the
// drawing item's global (canvas) transform. Variable-length data (points, text) lives in the
// owning list's arrays, addressed by offset and count.
struct DrawItem {
    DrawKind kind = DrawKind::Rect;
    BlendMode blend = BlendMode::Mix;
    std::uint8_t flags = kDrawFilled;
    std::int32_t layer = 0;   // canvas layer
    std::int32_t z = 0;       // z index (absolute after collection)
    std::uint32_t order = 0;  // tree order, then order of drawing
    Transform2D xform;
    Color color;              // modulate already applied
    Rect2 rect;
    Rect2 src;                // texture region in pixels; size 0 means the whole texture
    Vec2 a, b;
    float width = 1.0f;       // line width, or -1 for a one-pixel hairline
    float radius = 0.0f;
    TextureId texture = 0;
    FontId font = 0;
    std::uint16_t font_size = 16;
    float outline = 0.0f;     // text outline size in pixels
    Color outline_color{0, 0, 0, 1};
    float margins[4] = {0, 0, 0, 0};  // nine-patch: left, top, right, bottom
    std::uint32_t data_offset = 0;
    std::uint32_t data_count = 0;
    // TextureRect and NinePatch: the colour swap of the picture, in the owning list's color_swaps.
    std::uint32_t swap_offset = 0;
    std::uint32_t swap_count = 0;
};

// A back-end-neutral list of what to draw in one frame, sorted by layer, then z, then order.
class DrawList {
public:
    std::vector<DrawItem> items;
    std::vector<Vec2> points;
    std::vector<Color> point_colors;  // parallel to points where a polygon has per-vertex colours
    std::string text;
    std::vector<ColorSwap> color_swaps;

    void clear() {
        items.clear();
        points.clear();
        point_colors.clear();
        text.clear();
        color_swaps.clear();
    }
    std::string_view text_of(const DrawItem& item) const { return std::string_view(text).substr(item.data_offset, item.data_count); }
    const Vec2* points_of(const DrawItem& item) const { return points.data() + item.data_offset; }
    std::span<const ColorSwap> swaps_of(const DrawItem& item) const {
        return std::span<const ColorSwap>(color_swaps).subspan(item.swap_offset, item.swap_count);
    }
    // Stable sort by (layer, z, order).
    void sort();
    // Appends another list's items, rebasing their data offsets.
    void append(const DrawList& other, const Transform2D& xform, const Color& modulate, std::int32_t layer,
                std::int32_t z, std::uint32_t order);
};

}  // namespace engine
