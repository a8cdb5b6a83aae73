#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// Darkened screen edges. `opacity` scales the darkness; `intensity` (0 .. 1) is how far in from
// the edges it reaches (1 closes in on the centre). Both can be driven by tweens.
class Vignette : public Control {
public:
    explicit Vignette(std::string name = "Vignette");
    void set_opacity_amount(float a);
    float opacity_amount() const { return opacity_; }
    void set_intensity(float i);
    float intensity() const { return intensity_; }
    void set_color(Color c);
    std::string_view theme_type() const override { return "Vignette"; }

protected:
    void draw_control() override;

private:
    float opacity_ = 0.5f;
    float intensity_ = 0.35f;
    Color color_ = colors::kBlack;
};

}  // namespace engine
