/*
 * Combines a check box with a down and an up arrow and turns their input into two signals, toggled
 * and move. It reorders nothing itself: the listener moves the entry and then sets through
 * can_move which arrows still work.
 */
#include "game/ui/move_button.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"

namespace game {

namespace {

// Glyphs are not translation keys, and without focus the arrows stay out of keyboard navigation.
engine::Button* arrow(engine::Node* parent, const char* glyph, const char* name) {
    auto* b = parent->make_child<engine::Button>(glyph, name);
    b->set_auto_translate(false);
    b->set_focus_mode(engine::FocusMode::None);
    b->set_custom_minimum_size({32, 32});
    return b;
}

}  // namespace

MoveButton::MoveButton(std::string text, std::string name)
    : engine::HBoxContainer(std::move(name)), text_(std::move(text)) {
    check_ = make_child<engine::CheckBox>(text_, "CheckBox");
    check_->set_toggle_mode(true);
    check_->set_h_size_flags(engine::kSizeExpandFill);
    check_->set_focus_mode(engine::FocusMode::None);
    check_->toggled.connect(this, [this](bool b) { toggled.emit(b); });
    down_ = arrow(this, "\u25BC", "Down");
    // Passes the button itself, so one listener can serve a whole list; 1 means a place down, -1 a
    // place up.
    down_->pressed.connect(this, [this] { move.emit(this, 1); });
    up_ = arrow(this, "\u25B2", "Up");
    up_->pressed.connect(this, [this] { move.emit(this, -1); });
}

void MoveButton::ready() {
    engine::HBoxContainer::ready();
    check_->set_text(text_);
    // Hands the tooltip, translated, to the check box, which covers most of the row. A tooltip set
    // after this point is not copied.
    check_->set_tooltip_text(translate(tooltip_text()));
}

void MoveButton::set_text(std::string key) {
    text_ = std::move(key);
    check_->set_text(text_);
}

// Emits no toggled signal, so loading a stored state doesn't look like a click.
void MoveButton::set_pressed(bool b) { check_->set_pressed_no_signal(b); }
bool MoveButton::pressed() const { return check_->is_pressed(); }
// Affects the check box alone; the arrows follow can_move.
void MoveButton::set_disabled(bool b) { check_->set_disabled(b); }
bool MoveButton::disabled() const { return check_->disabled(); }

void MoveButton::can_move(bool up, bool down) {
    up_->set_disabled(!up);
    down_->set_disabled(!down);
}

}  // namespace game
