#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A glow band that sweeps across the control (a shine on a card or a hero tile). `progress`
// 0 .. 1 moves it from left to right; a tween drives it.
class ShineSweep : public Control {
public:
    explicit ShineSweep(std::string name = "ShineSweep");
    void set_progress(float p);
    float progress() const { return progress_; }
    void set_band_width(float w);
    void set_slant(float dx);  // horizontal shift of the band's bottom against its top
    void set_color(Color c);
    std::string_view theme_type() const override { return "ShineSweep"; }

protected:
    void draw_control() override;

private:
    float progress_ = 0.0f;
    float band_ = 40.0f;
    float slant_ = 30.0f;
    Color color_{1, 1, 1, 0.6f};
};

}  // namespace engine
