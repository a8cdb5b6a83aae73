#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A bar filled from the left by value between min and max, with an optional percentage.
class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");
    void set_range(double min, double max);
    void set_value(double v);
    double value() const { return value_; }
    double ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }
    void set_show_percentage(bool on);
    void set_fill_color(Color c);  // over the theme's fill box colour
    std::string_view theme_type() const override { return "ProgressBar"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;

private:
    double min_ = 0.0, max_ = 1.0, value_ = 0.0;
    bool show_percentage_ = false;
    std::optional<Color> fill_color_;
};

}  // namespace engine
