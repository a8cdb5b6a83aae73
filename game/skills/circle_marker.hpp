#pragma once
#include "engine/math/color.hpp"
#include "engine/scene/node2d.hpp"

namespace game {

// A filled circle of a radius and colour: the marks a teleport leaves where it starts and lands.
class CircleMarker : public engine::Node2D {
public:
    explicit CircleMarker(std::string name = "CircleMarker") { set_name(std::move(name)); }

    float radius() const { return radius_; }
    void set_radius(float r);
    engine::Color color() const { return color_; }
    void set_color(engine::Color c);

protected:
    void draw() override;

private:
    float radius_ = 10.0f;
    engine::Color color_ = engine::colors::kWhite;
};

}  // namespace game
