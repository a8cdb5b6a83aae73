#pragma once
#include <string>

#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"
#include "engine/physics/area2d.hpp"

namespace game {

// One edge of the battlefield, on the wall layer. Bullets that bounce ask it for the direction
// back into the field.
class Wall : public engine::Area2D {
public:
    static constexpr float WALL_THICKNESS = 30.0f;
    // The left edge is thicker, so nothing slips past the castle's side.
    static constexpr float LEFT_THICKNESS = 3.0f * WALL_THICKNESS;

    // A unit vector naming the edge: up, down, left or right.
    explicit Wall(engine::Vec2 direction = {0.0f, -1.0f}, std::string name = "Wall");

    engine::Vec2 direction() const { return direction_; }
    void set_direction(engine::Vec2 d);

    // The edge's rectangle in the wall's own coordinates: half-extents and centre, from the field
    // size with its width cut by 50.
    struct Box {
        engine::Vec2 half_extents;
        engine::Vec2 centre;
    };
    static Box box_for(engine::Vec2 direction);

    // Turns a direction back into the field; unchanged for a wall of no known direction.
    engine::Vec2 redirect(engine::Vec2 d) const;

protected:
    void enter_tree() override;

private:
    engine::Vec2 direction_;
};

}  // namespace game
