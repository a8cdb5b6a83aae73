/*
 * Fills a control from its own origin to its current size with one stored colour; setting the
 * colour queues a redraw, so the new one shows at the next drawing.
 */
#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A filled rectangle of one colour.
class ColorRect : public Control {
public:
    explicit ColorRect(Color color = colors::kWhite, std::string name = "ColorRect") : Control(std::move(name)), color_(color) {}
    void set_color(Color c) {
        color_ = c;
        queue_redraw();
    }
    Color color() const { return color_; }
    std::string_view theme_type() const override { return "ColorRect"; }

protected:
    void draw_control() override { draw_rect(Rect2({}, size()), color_); }

private:
    Color color_;
};

}  // namespace engine
