/*
 * Builds collision shapes, keeps their sizes from going negative and tests two of them for
 * overlap. Each factory allocates a shape of a fixed kind and fills it through the setters, so
 * creation and later edits share the same clamping. The setters end in changed(), which stamps a
 * new version for users of the shape to compare. Overlap tests place both shapes first and leave
 * the originals untouched.
 */
#include "engine/physics/shape2d.hpp"

#include <algorithm>
#include <atomic>

#include "engine/memory/small_blocks.hpp"
#include "engine/physics/detail/world_shape.hpp"

namespace engine {
namespace {
// std::max keeps its first argument when the second is NaN, so a NaN size reads as zero.
float non_negative(float v) { return std::max(0.0f, v); }
}  // namespace

std::shared_ptr<Shape2D> Shape2D::circle(float radius) {
    auto s = std::allocate_shared<Shape2D>(SmallAllocator<Shape2D>{}, Key{}, ShapeKind::Circle);
    s->set_radius(radius);
    return s;
}

std::shared_ptr<Shape2D> Shape2D::rectangle(Vec2 half_extents) {
    auto s = std::allocate_shared<Shape2D>(SmallAllocator<Shape2D>{}, Key{}, ShapeKind::Rectangle);
    s->set_half_extents(half_extents);
    return s;
}

std::shared_ptr<Shape2D> Shape2D::capsule(float radius, float height) {
    auto s = std::allocate_shared<Shape2D>(SmallAllocator<Shape2D>{}, Key{}, ShapeKind::Capsule);
    s->set_radius(radius);
    s->set_height(height);
    return s;
}

std::shared_ptr<Shape2D> Shape2D::segment(Vec2 a, Vec2 b) {
    auto s = std::allocate_shared<Shape2D>(SmallAllocator<Shape2D>{}, Key{}, ShapeKind::Segment);
    s->set_points(a, b);
    return s;
}

// One counter serves all shapes, so two shapes never get the same stamp. The + 1 makes the first
// stamp 1 and leaves 0 to a shape no setter has touched. Relaxed order still gives unique numbers.
void Shape2D::changed() {
    static std::atomic<std::uint64_t> last{0};
    version_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Shape2D::set_radius(float radius) {
    radius_ = non_negative(radius);
    changed();
}
void Shape2D::set_half_extents(Vec2 half_extents) {
    half_extents_ = {non_negative(half_extents.x), non_negative(half_extents.y)};
    changed();
}
void Shape2D::set_height(float height) {
    height_ = non_negative(height);
    changed();
}
void Shape2D::set_points(Vec2 a, Vec2 b) {
    a_ = a;
    b_ = b;
    changed();
}

Rect2 Shape2D::local_bounds() const {
    switch (kind_) {
        case ShapeKind::Circle: return {Vec2{-radius_, -radius_}, Vec2{radius_ * 2, radius_ * 2}};
        case ShapeKind::Rectangle: return {-half_extents_, half_extents_ * 2.0f};
        // Goes through height(), not height_, so the caps fit: radius 10 with height 5 gives a box
        // from y -10 to 10.
        case ShapeKind::Capsule: return {Vec2{-radius_, -height() * 0.5f}, Vec2{radius_ * 2, height()}};
        case ShapeKind::Segment: return Rect2{a_, {}}.expand_to(b_);
    }
    return {};
}

bool Shape2D::overlaps(const Shape2D& a, const Transform2D& a_xf, const Shape2D& b, const Transform2D& b_xf) {
    detail::WorldShape s = detail::place_shape(a, a_xf);
    detail::WorldShape t = detail::place_shape(b, b_xf);
    return detail::bounds_overlap(s, t) && detail::shapes_overlap(s, t);
}

}  // namespace engine
