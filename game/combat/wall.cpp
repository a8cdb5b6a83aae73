/*
 * Places a collision strip just outside one edge of the field and turns directions away from that
 * edge. The stored direction selects both: entering the tree takes the strip from box_for, while
 * redirect reads the direction at each call. A direction set later therefore changes redirect at
 * once, but the shape only on the next entry.
 */
#include "game/combat/wall.hpp"

#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "game/combat/character_area.hpp"
#include "game/core/global.hpp"

namespace game {
namespace {

const engine::Vec2 kUp{0.0f, -1.0f};
const engine::Vec2 kDown{0.0f, 1.0f};
const engine::Vec2 kLeft{-1.0f, 0.0f};
const engine::Vec2 kRight{1.0f, 0.0f};

// Exact comparison: a nearly unit vector matches no edge, so box_for falls back to the upper strip
// and redirect changes nothing.
bool same(engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

Wall::Wall(engine::Vec2 direction, std::string name) : engine::Area2D(std::move(name)), direction_(direction) {
    set_collision_layer(CharacterArea::WALL);
    set_collision_mask(0);
}

void Wall::set_direction(engine::Vec2 d) { direction_ = d; }

Wall::Box Wall::box_for(engine::Vec2 d) {
    const float w = Global::GAME_SIZE.x - 50.0f;
    const float h = Global::GAME_SIZE.y;
    const float t = WALL_THICKNESS;
    if (same(d, kDown)) return {{w / 2, t}, {w / 2, h + t}};
    // The centre lies one half-thickness outside, so the inner face sits on x = 0: 90 around -90
    // covers -180 to 0.
    if (same(d, kLeft)) return {{LEFT_THICKNESS, h / 2}, {-LEFT_THICKNESS, h / 2}};
    if (same(d, kRight)) return {{t, h / 2}, {w + t, h / 2}};
    return {{w / 2, t}, {w / 2, -t}};
}

void Wall::enter_tree() {
    const Box box = box_for(direction_);
    set_shape(engine::Shape2D::rectangle(box.half_extents));
    set_shape_offset(box.centre);
}

// Forcing the sign instead of flipping it keeps a repeated call harmless: at the upper wall (0.6,
// -0.8) becomes (0.6, 0.8), and stays so when asked again.
engine::Vec2 Wall::redirect(engine::Vec2 d) const {
    if (same(direction_, kUp)) return {d.x, std::fabs(d.y)};
    if (same(direction_, kDown)) return {d.x, -std::fabs(d.y)};
    if (same(direction_, kLeft)) return {std::fabs(d.x), d.y};
    if (same(direction_, kRight)) return {-std::fabs(d.x), d.y};
    return d;
}

}  // namespace game
