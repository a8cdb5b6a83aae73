#pragma once
#include <string>

#include "engine/math/color.hpp"
#include "engine/ui/panel.hpp"

namespace game {

// The glow behind a hero tile, in the hero's tier colour: soft light falling off towards the
// middle. Phones and tablets draw it stronger, as their screens are small and bright.
class Shine : public engine::Panel {
public:
    explicit Shine(std::string name = "Shine");

    // The glow's parameters: "shine_color" c, "shine_tweak" 1.5 on phones and tablets, else 1.
    void set_color(engine::Color c);
    engine::Color shine_color() const { return shine_color_; }
    float shine_tweak() const { return shine_tweak_; }

protected:
    void draw_control() override;

private:
    engine::Color shine_color_ = engine::colors::kWhite;
    float shine_tweak_ = 1.0f;
};

}  // namespace game
