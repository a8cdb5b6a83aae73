/*
 * Builds a text button from three children laid over each other: a label for the text, a thin bar
 * at the lower edge that stays hidden until show_line, and a flat, fully transparent button that
 * takes the clicks. Label and bar ignore the mouse, so they cannot swallow a press, and the
 * button's press is passed on through the widget's own signal.
 */
#include "game/ui/flat_button.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"

namespace game {

FlatButton::FlatButton(std::string text, std::string name) : engine::MarginContainer(std::move(name)) {
    set_margins(4, 2, 4, 4);
    label_ = make_child<engine::Label>(std::move(text), "Label");
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    label_->set_mouse_filter(engine::MouseFilter::Ignore);
    line_ = make_child<engine::ColorRect>(engine::colors::kWhite, "Line");
    line_->set_v_size_flags(engine::kSizeShrinkEnd);
    // The zero width leaves the width to the container; only the thickness is fixed.
    line_->set_custom_minimum_size({0, 2});
    line_->set_mouse_filter(engine::MouseFilter::Ignore);
    line_->hide();
    button_ = make_child<engine::Button>("", "Button");
    button_->set_flat(true);
    button_->set_focus_mode(engine::FocusMode::None);
    button_->set_modulate(engine::Color{1, 1, 1, 0});  // only its area counts
    button_->pressed.connect(this, [this] { pressed.emit(); });
}

void FlatButton::set_text(std::string text) { label_->set_text(std::move(text)); }
const std::string& FlatButton::text() const { return label_->text(); }

void FlatButton::set_color(engine::Color c) {
    color_ = c;
    label_->add_theme_color_override("font_color", c);
    line_->set_color(c);
}

void FlatButton::show_line() { line_->show(); }

void FlatButton::not_chosen() { set_opacity(0.8f); }

}  // namespace game
