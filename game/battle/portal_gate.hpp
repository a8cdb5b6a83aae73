#pragma once
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/scene/node2d.hpp"

namespace game {

// A flat ring on the ground: two filled circles squashed by ORIGIN_SCALE.
class PortalGate : public engine::Node2D {
public:
    static constexpr engine::Vec2 ORIGIN_SCALE{1.0f, 0.3f};

    PortalGate();

    float radius() const { return radius_; }
    void set_radius(float r);
    engine::Color color() const { return color_; }
    void set_color(engine::Color c);
    engine::Vec2 new_scale() const { return new_scale_; }
    void set_new_scale(engine::Vec2 s);

protected:
    void draw() override;

private:
    float radius_ = 5.0f;
    engine::Color color_{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Vec2 new_scale_{1.0f, 1.0f};
};

}  // namespace game
