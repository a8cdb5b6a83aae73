#pragma once
#include <string>
#include <vector>

#include "engine/scene/node2d.hpp"
#include "game/core/colors.hpp"

namespace game {

// A bordered polyline through points added one by one, each segment shortened at both ends by
// the trim given when the link is made.
class NodeLink : public engine::Node2D {
public:
    static constexpr float BORDER_WIDTH = 10.0f;
    static constexpr float INNER_WIDTH = 6.0f;

    explicit NodeLink(float trim = 0.0f, std::string name = "NodeLink");

    engine::Color border_color = Colors::hex(0x57411f);
    engine::Color inner_color = Colors::hex(0xcf9b49);

    void add_point(engine::Vec2 p);
    const std::vector<engine::Vec2>& points() const { return points_; }
    float trim() const { return trim_; }

protected:
    void draw() override;

private:
    float trim_;
    std::vector<engine::Vec2> points_;
};

}  // namespace game
