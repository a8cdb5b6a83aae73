/*
 * Merges retained drawings into a frame list, puts that list in drawing order and recolours RGBA8
 * pixels on the CPU. Appending copies the source's shared arrays behind the existing ones and
 * shifts the copied items' offsets to match, so an item only makes sense together with the list
 * that holds it. Sorting moves the items alone, which leaves those offsets valid.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList::sort() {
    // Items from one append share layer, z and order, so only stability keeps their drawing
    // sequence.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
}

namespace {

void swap_texel(std::uint8_t* rgba, std::span<const ColorSwap> swaps) {
    const float texel[3] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f};
    for (const ColorSwap& s : swaps) {
        const float from[3] = {s.from.r, s.from.g, s.from.b};
        // Half a step of slack so that a colour written as 8-bit text matches its own texels.
        const float tolerance = s.tolerance + 0.5f / 255.0f;
        if (std::fabs(texel[0] - from[0]) > tolerance || std::fabs(texel[1] - from[1]) > tolerance ||
            std::fabs(texel[2] - from[2]) > tolerance)
            continue;
        const float to[3] = {s.to.r, s.to.g, s.to.b};
        const float amount = std::clamp(s.amount, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // A channel of 51 (0.2) going to 1.0 with amount 0.5 becomes 0.6, stored as 153.
            const float v = texel[c] + (to[c] - texel[c]) * amount;
            rgba[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
        return;
    }
}

}  // namespace

void apply_color_swap(std::span<std::uint8_t> rgba_pixels, std::span<const ColorSwap> swaps) {
    if (swaps.empty()) return;
    // A trailing group of fewer than four bytes is left untouched.
    for (std::size_t i = 0; i + 4 <= rgba_pixels.size(); i += 4) swap_texel(rgba_pixels.data() + i, swaps);
}

void DrawList::append(const DrawList& other, const Transform2D& xform, const Color& modulate, std::int32_t layer,
                      std::int32_t z, std::uint32_t order) {
    // The bases must be taken before the arrays grow: with 10 points already here, a source offset
    // of 4 becomes 14.
    const auto point_base = static_cast<std::uint32_t>(points.size());
    const auto text_base = static_cast<std::uint32_t>(text.size());
    const auto swap_base = static_cast<std::uint32_t>(color_swaps.size());
    color_swaps.insert(color_swaps.end(), other.color_swaps.begin(), other.color_swaps.end());
    points.insert(points.end(), other.points.begin(), other.points.end());
    point_colors.insert(point_colors.end(), other.point_colors.begin(), other.point_colors.end());
    text += other.text;
    for (DrawItem item : other.items) {
        item.xform = xform * item.xform;
        item.color = item.color * modulate;
        // The outline takes only the modulate's alpha, so it fades with the item but keeps its own
        // hue.
        item.outline_color = item.outline_color * Color{1, 1, 1, modulate.a};
        item.layer = layer;
        item.z = z;
        item.order = order;
        if (item.kind == DrawKind::Text) item.data_offset += text_base;
        else if (item.kind == DrawKind::Polyline || item.kind == DrawKind::Polygon) item.data_offset += point_base;
        if (item.swap_count > 0) item.swap_offset += swap_base;
        items.push_back(item);
    }
}

}  // namespace engine
