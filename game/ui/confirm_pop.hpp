#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

// Asks the player to confirm an action: a title, a rich-text message and one button. The button
// works once per opening and only after the opening animation has ended. Neither the cancel key
// nor a tap outside closes it, unless the caller turns accept_cancel on before pop().
class ConfirmPop : public Pop {
public:
    explicit ConfirmPop(std::string name = "ConfirmPop");

    // Translation keys (the message may be rich text). Assigning one fills the popup again at
    // the end of the frame.
    void set_title(std::string key);
    const std::string& title() const { return title_; }
    void set_button_text(std::string key);
    const std::string& button_text() const { return button_text_; }
    void set_message(std::string text);
    const std::string& message() const { return message_; }
    bool center = true;  // the message is centred

    // Fills the popup from the three texts now.
    void init();

    engine::Button* button() const { return button_; }
    engine::RichTextLabel* message_label() const { return message_label_; }

    engine::Signal<> on_confirm;  // the button was used

protected:
    void enter_tree() override;
    void show_over() override;

private:
    void on_button_pressed();
    void fill_later();

    std::string title_ = "Title";
    std::string button_text_ = "CONFIRM";
    std::string message_;
    bool fill_queued_ = false;
    engine::RichTextLabel* message_label_ = nullptr;
    engine::Button* button_ = nullptr;
};

}  // namespace game
