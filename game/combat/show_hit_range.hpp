#pragma once
#include <string>
#include <utility>

#include "engine/math/rect2.hpp"
#include "engine/scene/node2d.hpp"

namespace game {

// A drawing aid for tuning hit boxes: while `show` is on it fills `rect` in a light, translucent
// red and outlines it 2 px wide in the same red, opaque. Nothing in the game turns it on.
class ShowHitRange : public engine::Node2D {
public:
    explicit ShowHitRange(std::string name = "ShowHitRange") : engine::Node2D(std::move(name)) {}

    static constexpr engine::Color FILL = engine::Color::rgba8(0xFF, 0x6D, 0x6D, 0x2F);
    static constexpr engine::Color OUTLINE = engine::Color::rgba8(0xFF, 0x6D, 0x6D);

    bool show = false;
    engine::Rect2 rect;

    void draw() override;
};

}  // namespace game
