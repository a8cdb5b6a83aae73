#pragma once
#include <vector>

#include "engine/math/vec2.hpp"

namespace game {

// The swipe trail: the latest pointer points as a smoothed cubic Bezier curve. Every point but
// the newest fifth gets handles along the line from its neighbours, so the trail bends softly.
class SavedCurve {
public:
    // Pixels between the samples of points().
    static constexpr float SAMPLE_SPACING = 5.0f;
    static constexpr float HANDLE = 5.0f;
    // A trail shorter than this after a removal is dropped whole.
    static constexpr float MIN_LENGTH = 10.0f;

    struct Point {
        engine::Vec2 position;
        engine::Vec2 in;   // handle towards the previous point
        engine::Vec2 out;  // handle towards the next point
    };

    int count = 0;

    void add_point(engine::Vec2 p);
    void remove_first();
    void clear();
    // The curve sampled about every SAMPLE_SPACING pixels, from the oldest point to the newest.
    std::vector<engine::Vec2> points() const;
    // The length of the sampled curve.
    float length() const;
    const std::vector<Point>& control_points() const { return points_; }

private:
    void smooth();

    std::vector<Point> points_;
};

}  // namespace game
