#pragma once
#include <string>

#include "engine/math/color.hpp"
#include "engine/ui/button.hpp"

namespace engine {
class ColorRect;
}

namespace game {

// A flat text button of the game's panels, with an optional separator line at its left edge.
class FlatButton : public engine::Button {
public:
    static constexpr float NOT_CHOSEN_ALPHA = 0.8f;

    explicit FlatButton(std::string text = {}, std::string name = "FlatButton");

    engine::Color color() const { return color_; }
    // The font colour.
    void set_color(engine::Color c);
    // The look of a button that is not the chosen one.
    void not_chosen() { set_opacity(NOT_CHOSEN_ALPHA); }
    void chosen() { set_opacity(1.0f); }
    void show_line();
    bool line_shown() const;

private:
    engine::Color color_ = engine::colors::kWhite;
    engine::ColorRect* line_ = nullptr;
};

}  // namespace game
