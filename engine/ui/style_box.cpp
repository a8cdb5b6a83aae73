#include "engine/ui/style_box.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/canvas_item.hpp"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The outline of a rectangle with rounded corners, clockwise from the top-left corner's start.
// Bars and panels are drawn again every frame their value moves: the points go into room kept
// for the next call (valid until then), so drawing one allocates nothing.
const std::vector<Vec2>& rounded_rect(const Rect2& r, const std::array<float, 4>& radius, int detail) {
    const float limit = std::min(r.size.x, r.size.y) * 0.5f;
    const Vec2 centres[4] = {{r.position.x, r.position.y},
                             {r.end().x, r.position.y},
                             {r.end().x, r.end().y},
                             {r.position.x, r.end().y}};
    const Vec2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    thread_local std::vector<Vec2> points;
    points.clear();
    for (int c = 0; c < 4; ++c) {
        const float rad = std::clamp(radius[c], 0.0f, limit);
        if (rad <= 0.0f) {
            points.push_back(centres[c]);
            continue;
        }
        const Vec2 centre = centres[c] + inward[c] * rad;
        const float start = kPi + c * kPi * 0.5f;  // the top-left arc runs from 180 to 270 degrees
        const int steps = std::max(1, detail);
        for (int i = 0; i <= steps; ++i) {
            const float a = start + (kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(steps);
            points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * rad);
        }
    }
    return points;
}

bool has_rounding(const std::array<float, 4>& radius) {
    return std::any_of(radius.begin(), radius.end(), [](float r) { return r > 0.0f; });
}

}  // namespace

StyleBox StyleBox::flat(Color bg, float radius, float border_width, Color border_col) {
    StyleBox s;
    s.kind = Kind::Flat;
    s.bg_color = bg;
    s.set_corner_radius_all(radius);
    s.set_border_all(border_width);
    s.border_color = border_col;
    return s;
}

StyleBox StyleBox::nine_patch(TextureId tex, const Rect2& region, float margin) {
    StyleBox s;
    s.kind = Kind::Texture;
    s.texture = tex;
    s.region = region;
    s.texture_margin = {margin, margin, margin, margin};
    return s;
}

float StyleBox::margin(Side side) const {
    if (content_margin[side] >= 0.0f) return content_margin[side];
    switch (kind) {
        case Kind::Flat: return border[side];
        case Kind::Texture: return texture_margin[side];
        case Kind::Empty: break;
    }
    return 0.0f;
}

Vec2 StyleBox::minimum_size() const {
    return {margin(kSideLeft) + margin(kSideRight), margin(kSideTop) + margin(kSideBottom)};
}

Rect2 StyleBox::content_rect(const Rect2& outer) const {
    Vec2 size = outer.size - minimum_size();
    return {outer.position + offset(), {std::max(0.0f, size.x), std::max(0.0f, size.y)}};
}

void StyleBox::draw(CanvasItem& item, const Rect2& rect) const {
    if (kind == Kind::Empty) return;
    if (kind == Kind::Texture) {
        item.draw_nine_patch(texture, rect, region, texture_margin.data(), modulate, tile_center);
        return;
    }
    const bool rounded = has_rounding(corner_radius);
    if (shadow_size > 0.0f && shadow_color.a > 0.0f) {
        // A soft shadow from a few widening, fading layers; cheap and needs no blur.
        constexpr int kLayers = 4;
        for (int i = kLayers; i >= 1; --i) {
            const float grow = shadow_size * static_cast<float>(i) / kLayers;
            Rect2 r = rect.grow(grow);
            r.position += shadow_offset;
            std::array<float, 4> rad = corner_radius;
            for (float& v : rad) v += grow;
            item.draw_polygon(rounded_rect(r, rad, corner_detail),
                              shadow_color.with_alpha(shadow_color.a / (kLayers + 1)));
        }
    }
    const bool has_border = std::any_of(border.begin(), border.end(), [](float w) { return w > 0.0f; });
    const Rect2 inner{rect.position + Vec2{border[kSideLeft], border[kSideTop]},
                      rect.size - Vec2{border[kSideLeft] + border[kSideRight], border[kSideTop] + border[kSideBottom]}};
    const bool inner_shows = inner.size.x > 0 && inner.size.y > 0;
    if (!rounded) {
        if (has_border && border_color.a > 0.0f) {
            const Vec2 p = rect.position, e = rect.end();
            item.draw_rect({p.x, p.y, rect.size.x, border[kSideTop]}, border_color);
            item.draw_rect({p.x, e.y - border[kSideBottom], rect.size.x, border[kSideBottom]}, border_color);
            const float inner_h = rect.size.y - border[kSideTop] - border[kSideBottom];
            item.draw_rect({p.x, p.y + border[kSideTop], border[kSideLeft], inner_h}, border_color);
            item.draw_rect({e.x - border[kSideRight], p.y + border[kSideTop], border[kSideRight], inner_h},
                           border_color);
        }
        if (draw_center && inner_shows) item.draw_rect(inner, bg_color);
        return;
    }
    if (has_border && border_color.a > 0.0f) {
        if (!draw_center || bg_color.a < 1.0f) {
            // A frame alone (a focus ring), or round a centre that lets what lies behind show, is
            // the band along the edge: filling the outer shape in the border colour would cover
            // whatever the box is drawn over, and tint a see-through centre nearly solid.
            const float w = *std::max_element(border.begin(), border.end());
            std::array<float, 4> rad = corner_radius;
            for (float& v : rad) v = std::max(0.0f, v - w * 0.5f);
            item.draw_polyline(rounded_rect(rect.grow(-w * 0.5f), rad, corner_detail), border_color, w, true, true);
        } else {
            item.draw_polygon(rounded_rect(rect, corner_radius, corner_detail), border_color);
        }
        if (draw_center && inner_shows) {
            std::array<float, 4> rad = corner_radius;
            for (float& v : rad) v = std::max(0.0f, v - std::max(border[kSideLeft], border[kSideTop]));
            item.draw_polygon(rounded_rect(inner, rad, corner_detail), bg_color);
        }
        return;
    }
    if (draw_center) item.draw_polygon(rounded_rect(rect, corner_radius, corner_detail), bg_color);
}

}  // namespace engine
