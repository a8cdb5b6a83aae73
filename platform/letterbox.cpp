#include "platform/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::fit(engine::Vec2 design, engine::Vec2 output) {
    Letterbox lb;
    lb.design = design;
    lb.output = output;
    if (design.x <= 0 || design.y <= 0 || output.x <= 0 || output.y <= 0) {
        lb.scale = 1.0f;
        return lb;
    }
    lb.scale = std::min(output.x / design.x, output.y / design.y);
    // Whole pixels for the bars, so the picture's edges stay sharp.
    lb.offset = {std::floor((output.x - design.x * lb.scale) * 0.5f), std::floor((output.y - design.y * lb.scale) * 0.5f)};
    return lb;
}

}  // namespace platform
