#pragma once
#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Tween;
}

namespace game {

// A bar from 0 to 1 drawn with the game's bar pictures (back, fill in a colour, rim), that runs
// to a value over a given time and can flash when it gets there (the HUD's wave bars).
class Segment : public engine::Control {
public:
    static constexpr std::string_view NOT_IN_TREE = "segment not inside tree";

    explicit Segment(std::string name = "Segment");

    bool shine_on_end = false;

    void set_value(double v);
    double value() const { return value_; }
    void set_fill_color(engine::Color c);
    engine::Color fill_color() const { return fill_color_; }

    // From the current value to start over 0.3 s, then to end over d.
    void show_ratio(double d, double start, double end);
    // Stops the run and empties the bar.
    void stop_progress();
    bool running() const;

protected:
    engine::Vec2 content_minimum_size() const override { return {16.0f, 8.0f}; }
    void enter_tree() override;
    void draw_control() override;
    void flash();

    std::shared_ptr<engine::Tween> progress_;
    std::shared_ptr<engine::Tween> flash_;

private:
    double value_ = 0.0;
    engine::Color fill_color_{0.3f, 0.8f, 0.3f, 1.0f};
    engine::TextureId back_ = 0, fill_ = 0, rim_ = 0;
};

}  // namespace game
