#pragma once
#include <numbers>

#include "engine/core/signal.hpp"
#include "engine/scene/line_2d.hpp"

namespace engine {
class Timer;
}

namespace game {

// One jagged lightning line that grows from its last end to a new point in zigzag steps and
// reports, REACH_TIME later, that it arrived.
class Link : public engine::Line2D {
public:
    static constexpr double REACH_TIME = 0.1;
    static constexpr float DEFAULT_WIDTH = 2.0f;

    Link();

    float angle = 2.0f * std::numbers::pi_v<float> / 20.0f;  // the widest turn of one step
    engine::Vec2 current_end{};
    engine::Vec2 current_start{};

    engine::Signal<> to_end;

    // Extends the line to the global point `to`.
    void link(engine::Vec2 to);

private:
    engine::Timer* timer_ = nullptr;
};

}  // namespace game
