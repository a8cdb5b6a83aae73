#pragma once
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/util/random.hpp"

namespace game {

// Radial speed lines over the battlefield when a skill switches an element or debuffs: thin
// triangles from far outside towards the centre, redrawn every 0.2 s, gone after a while.
class OutSpreadLines : public engine::Node2D {
public:
    static constexpr double SWITCH = 0.2;
    static constexpr float FAR = 2000.0f;
    static constexpr float NEAR_MIN = 200.0f;
    static constexpr float NEAR_MAX = 400.0f;

    explicit OutSpreadLines(std::string name = "OutSpreadLines");

    // 50 to 10000 lines.
    void set_amount(int n);
    int amount() const { return amount_; }
    void set_color(engine::Color c);
    engine::Color color() const { return color_; }
    // 1 to 5.
    void set_width(float w);
    float width() const { return width_; }
    // 1 to 5 s.
    void set_duration(double seconds);
    double duration() const { return duration_; }

    void show_lines();
    void hide_lines();
    double shown_time() const { return shown_; }
    bool running() const { return running_; }
    void seed(std::uint64_t s) { random_.set_seed(s); }

protected:
    void process(double delta) override;
    void draw() override;

private:
    int amount_ = 100;
    engine::Color color_ = engine::colors::kBlack;
    float width_ = 2.0f;
    double duration_ = 2.0;
    double clock_ = 0.0;
    double shown_ = 0.0;
    bool running_ = false;
    engine::Random random_;
    std::vector<engine::Vec2> triangle_;
};

}  // namespace game
