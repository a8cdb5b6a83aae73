#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// The dimmed, blurred backdrop behind popups. `blur` (pixels) and `dim` are plain fields with
// setters, so tweens can drive them; at blur 0 it only dims.
class BackdropBlur : public Control {
public:
    explicit BackdropBlur(std::string name = "BackdropBlur");
    void set_blur(float px);
    float blur() const { return blur_; }
    void set_dim(Color c);  // multiplied over the blurred copy
    Color dim() const { return dim_; }
    std::string_view theme_type() const override { return "BackdropBlur"; }

protected:
    void draw_control() override;

private:
    float blur_ = 15.0f;
    Color dim_{0.55f, 0.55f, 0.6f, 1.0f};
};

}  // namespace engine
