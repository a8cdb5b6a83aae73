#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/resize_button.hpp"

namespace engine {
class Timer;
}

namespace game {

// A button for actions that cannot be undone (quit, retreat, restoring a backup): the first press
// asks "Confirm?", and only a second press inside the window confirms. Right after the first
// press it is disabled for a moment, so a double click never confirms.
class ConfirmButton : public ResizeButton {
public:
    explicit ConfirmButton(std::string button_text = {}, std::string name = "ConfirmButton");

    double confirm_duration = 3.0;
    double disable_duration = 1.0;
    std::string confirm_text = "Confirm?";
    bool need_disable = true;
    bool need_confirm = true;
    bool count_down = false;

    void set_button_text(std::string key);
    const std::string& button_text() const { return button_text_; }
    // Waiting for the confirming press.
    bool asking() const { return text() != button_text_; }

    engine::Signal<> confirmed;

protected:
    void on_pressed() override;
    void ready() override;

private:
    void on_confirm_timeout();
    void on_disable_timeout();
    void refresh_count_down();

    std::string button_text_;
    engine::Timer* confirm_timer_ = nullptr;
    engine::Timer* disable_timer_ = nullptr;
    engine::Timer* count_down_timer_ = nullptr;
};

}  // namespace game
