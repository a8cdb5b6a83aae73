#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/box_container.hpp"

namespace engine {
class Button;
class CheckBox;
}  // namespace engine

namespace game {

// One row of an ordered list of switches (the automatic choices of the settings): a check box
// and Down and Up arrows that ask the list to move the row.
class MoveButton : public engine::HBoxContainer {
public:
    explicit MoveButton(std::string text = {}, std::string name = "MoveButton");

    std::string key;
    void set_text(std::string key);
    const std::string& text() const { return text_; }
    void set_pressed(bool b);
    bool pressed() const;
    void set_disabled(bool b);
    bool disabled() const;
    // Enables the arrows.
    void can_move(bool up, bool down);

    engine::CheckBox* check_box() const { return check_; }
    engine::Button* up_button() const { return up_; }
    engine::Button* down_button() const { return down_; }

    engine::Signal<bool> toggled;
    engine::Signal<MoveButton*, int> move;

protected:
    void ready() override;

private:
    std::string text_;
    engine::CheckBox* check_ = nullptr;
    engine::Button* down_ = nullptr;
    engine::Button* up_ = nullptr;
};

}  // namespace game
