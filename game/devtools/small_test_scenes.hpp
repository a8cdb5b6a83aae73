#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.hpp"
#include "engine/scene/node2d.hpp"
#include "game/battle/saved_curve.hpp"

namespace engine {
class Label;
class Line2D;
class Task;
}  // namespace engine

namespace game {

class Bullet;

// An ice bullet between the field's four walls, flying toward (1, 1) from the top of the field
// and bouncing at most five times; the corner shows its bounces.
class BulletTest : public engine::Node2D {
public:
    static constexpr int BOUNCE_MAX = 5;
    static constexpr engine::Vec2 START{300.0f, 0.0f};

    explicit BulletTest(std::string name = "BulletTest");

    Bullet* bullet() const;
    int bounces() const { return bounces_; }
    const std::string& status() const;

protected:
    void ready() override;
    void process(double delta) override;

private:
    engine::Weak<Bullet> bullet_;
    engine::Label* status_ = nullptr;
    int bounces_ = 0;
    bool ended_ = false;
};

// The weighted-draw check and the swipe curve: the first prints the counts of 100000 draws over
// six weighted rows; the second takes three points and then loses its first one, a step every
// half second, its sampled points drawn as a line after each step.
class CurveTest : public engine::Node2D {
public:
    static constexpr double STEP = 0.5;
    static constexpr int STEPS = 4;

    explicit CurveTest(std::string name = "CurveTest");

    const SavedCurve& curve() const { return curve_; }
    int steps_done() const { return steps_done_; }
    const engine::Line2D* line() const { return line_; }

protected:
    void ready() override;

private:
    engine::Task run_steps();
    void show();

    SavedCurve curve_;
    engine::Line2D* line_ = nullptr;
    engine::Label* points_label_ = nullptr;
    int steps_done_ = 0;
};

}  // namespace game
