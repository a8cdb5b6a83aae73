#pragma once
#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"

namespace platform {

// The keep-aspect stretch: the design resolution scaled as large as the output allows, centred,
// with bars on the two sides that are left over. Drawing maps design to output pixels; input
// maps back.
struct Letterbox {
    engine::Vec2 design{1080, 576};
    engine::Vec2 output{1080, 576};
    float scale = 1.0f;
    engine::Vec2 offset;

    static Letterbox fit(engine::Vec2 design, engine::Vec2 output);
    engine::Vec2 to_output(engine::Vec2 p) const { return offset + p * scale; }
    engine::Vec2 to_design(engine::Vec2 p) const { return (p - offset) / scale; }
    // The part of the output the design covers.
    engine::Rect2 viewport() const { return {offset, design * scale}; }
};

}  // namespace platform
