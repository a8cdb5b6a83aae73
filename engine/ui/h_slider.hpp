#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A horizontal slider from min to max (0 .. 1 unless set), dragged, clicked or moved by arrows.
class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider");
    void set_range(double min, double max);
    void set_step(double step) { step_ = step; }  // 0: continuous
    void set_value(double v);
    void set_value_no_signal(double v);
    double value() const { return value_; }
    double ratio() const;
    void set_editable(bool on) { editable_ = on; queue_redraw(); }

    Signal<double> value_changed;
    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed during the drag

    std::string_view theme_type() const override { return "HSlider"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void gui_input(const InputEvent& ev) override;
    void pointer_cancelled() override { dragging_ = false; }

private:
    double snap(double v) const;
    void set_from_x(float x);
    double min_ = 0.0, max_ = 1.0, step_ = 0.0, value_ = 0.0, drag_start_value_ = 0.0;
    bool dragging_ = false;
    bool editable_ = true;
};

}  // namespace engine
