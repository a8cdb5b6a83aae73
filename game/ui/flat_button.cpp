#include "game/ui/flat_button.hpp"

#include "engine/ui/color_rect.hpp"

namespace game {

FlatButton::FlatButton(std::string text, std::string name) : engine::Button(std::move(text), std::move(name)) {
    set_flat(true);
    line_ = make_child<engine::ColorRect>(engine::colors::kWhite, "Line");
    line_->set_visible(false);
}

void FlatButton::set_color(engine::Color c) {
    color_ = c;
    add_theme_color_override("font_color", c);
}

void FlatButton::show_line() { line_->set_visible(true); }

bool FlatButton::line_shown() const { return line_->is_visible(); }

}  // namespace game
