#pragma once
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/node2d.hpp"

namespace game {

// A ring-shaped progress gauge centred on its node: an outline, the empty ring, and the filled
// arc clockwise from twelve o'clock.
class Circle : public engine::Node2D {
public:
    static constexpr double START = -1.5707963267948966;  // twelve o'clock
    static constexpr int ROUND = 3600;                    // points of a full circle
    static constexpr int MIN_POINTS = 10;
    static constexpr float OUTLINE_EXTRA = 4.0f;

    explicit Circle(std::string name = "Circle");

    void set_progress(engine::Color c);
    void set_under(engine::Color c);
    void set_outline_color(engine::Color c);
    // 0 to 1.
    void set_value(double v);
    void set_r(float r);
    void set_inner_r(float r);
    bool outline = true;

    double value() const { return value_; }
    float r() const { return r_; }
    float inner_r() const { return inner_r_; }
    // Points of the filled arc: ROUND x value, at least 10.
    int progress_points() const;

protected:
    void draw() override;

private:
    void arc_points(float radius, double from, double to, int points);

    engine::Color progress_{0.3f, 0.85f, 0.35f, 1.0f};
    engine::Color under_ = engine::colors::kWhite;
    engine::Color outline_color_ = engine::colors::kBlack;
    double value_ = 1.0;
    float r_ = 32.0f;
    float inner_r_ = 10.0f;
    std::vector<engine::Vec2> points_;
};

}  // namespace game
