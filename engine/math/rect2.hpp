/*
 * Axis-aligned rectangles stored as a corner and a size, with the far corner derived on demand.
 * The point and overlap tests treat the far edges as outside. The combining methods work on corner
 * pairs and assume sizes that are not negative.
 */
#pragma once
#include <algorithm>

#include "engine/math/vec2.hpp"

namespace engine {

struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect2&) const = default;

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    constexpr float area() const { return size.x * size.y; }
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // Shared edges count as inside here, so a rectangle encloses itself.
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
               o.end().y <= end().y;
    }
    // Rectangles that merely touch give the default rectangle at (0, 0), not an empty one at the
    // contact point.
    Rect2 intersection(const Rect2& o) const {
        Vec2 a{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
        Vec2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
        if (b.x <= a.x || b.y <= a.y) return {};
        return {a, b - a};
    }
    // An empty rectangle still counts as a point, which expand_to relies on; merging with a
    // default Rect2 therefore pulls in (0, 0).
    Rect2 merge(const Rect2& o) const {
        Vec2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
        Vec2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
        return {a, b - a};
    }
    Rect2 expand_to(Vec2 p) const { return merge(Rect2{p, {}}); }
    constexpr Rect2 grow(float by) const { return {position - Vec2{by, by}, size + Vec2{by * 2, by * 2}}; }
};

}  // namespace engine
