#pragma once
#include <string>
#include <string_view>

#include "engine/ui/box_container.hpp"

namespace engine {
class Button;
class RichTextLabel;
class Timer;
}  // namespace engine

namespace game {

// One upgrade of the dice game: its button and its two-line text (price, then what it does).
// A long-pressing upgrade goes on buying while its button is held.
class UpgradeItem : public engine::HBoxContainer {
public:
    // Holding buys the first extra level after HOLD_DELAY, then one every HOLD_INTERVAL.
    static constexpr double HOLD_DELAY = 1.0;
    static constexpr double HOLD_INTERVAL = 0.05;

    explicit UpgradeItem(std::string name = "UpgradeItem");

    void bind(std::string_view key);
    // Redraws the row from the model.
    void refresh();

    const std::string& key() const { return key_; }
    bool long_pressing() const { return long_pressing_; }
    engine::Button* button() const { return button_; }
    engine::RichTextLabel* label() const { return label_; }
    engine::Timer* timer() const { return timer_; }

    // The button's own events, also driven by tests.
    void on_button_down();
    void on_button_up();
    void on_pressed();

private:
    void buy();
    void on_timeout();

    std::string key_;
    bool long_pressing_ = false;
    bool holding_ = false;
    engine::Button* button_ = nullptr;
    engine::RichTextLabel* label_ = nullptr;
    engine::Timer* timer_ = nullptr;
};

}  // namespace game
