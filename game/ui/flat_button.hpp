#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/margin_container.hpp"

namespace engine {
class Button;
class ColorRect;
class Label;
}  // namespace engine

namespace game {

// A text that acts as a button, with an underline to mark the chosen one of a row (team tabs,
// synergy names).
class FlatButton : public engine::MarginContainer {
public:
    explicit FlatButton(std::string text = {}, std::string name = "FlatButton");

    void set_text(std::string text);
    const std::string& text() const;
    void set_color(engine::Color c);
    engine::Color color() const { return color_; }
    void show_line();
    void not_chosen();

    engine::Label* label() const { return label_; }
    engine::Button* button() const { return button_; }
    engine::ColorRect* line() const { return line_; }

    engine::Signal<> pressed;

private:
    engine::Label* label_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::ColorRect* line_ = nullptr;
    engine::Color color_ = engine::colors::kWhite;
};

}  // namespace game
