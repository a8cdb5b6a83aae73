#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/pop.hpp"

namespace engine {
class Button;
class CheckBox;
class Control;
class CPUParticles2D;
class HBoxContainer;
class Label;
class Timer;
class VBoxContainer;
}  // namespace engine

namespace game {

class DiceContainer;
class UI;
class UpgradeItem;

// The hidden dice game behind the wish pool: a row of dice, the Roll button, the score and the
// highest roll, the automatic-roll switch and a fold-out list of upgrades. It fills the popup
// layer; the model and its rules are WishPoolIncremental's.
class WishPoolPop : public Pop {
public:
    // After a roll, the next automatic one waits this long.
    static constexpr double AUTO_ROLL_PAUSE = 0.5;

    explicit WishPoolPop(std::string name = "WishPoolPop");

    // Puts the screen into the HUD's popup layer as the popup the wish pool opens.
    static WishPoolPop* attach(UI& ui);

    void pop() override;
    // Redraws everything from the model; starts an automatic roll when one is due.
    void refresh();
    // A roll of every die; ignored during a roll and while the screen is closed.
    void roll();
    bool rolling() const { return rolling_; }
    bool auto_roll_due() const;
    // The roll in progress (or the last one).
    const std::string& expression() const { return expression_; }
    std::int64_t last_total() const { return last_total_; }

    const std::vector<DiceContainer*>& dice() const { return dice_; }
    const std::vector<UpgradeItem*>& upgrades() const { return upgrades_; }
    UpgradeItem* upgrade(std::string_view key) const;
    engine::Label* score_label() const { return score_; }
    engine::Label* highest_label() const { return highest_; }
    engine::Label* points_label() const { return points_; }
    engine::Button* roll_button() const { return roll_button_; }
    engine::Button* upgrades_toggle() const { return toggle_; }
    engine::CheckBox* auto_box() const { return auto_; }
    engine::Control* upgrade_panel() const { return upgrade_panel_; }
    engine::CPUParticles2D* particles() const { return particles_; }
    engine::Timer* timer() const { return timer_; }

protected:
    void on_resized() override;

private:
    enum class Wait { None, Roll, AutoPause };

    void on_timeout();
    void finish_roll();

    bool rolling_ = false;
    Wait wait_ = Wait::None;
    std::string expression_;
    std::int64_t roll_total_ = 0;
    std::int64_t last_total_ = 0;
    std::vector<DiceContainer*> dice_;
    std::vector<UpgradeItem*> upgrades_;
    engine::HBoxContainer* dice_row_ = nullptr;
    engine::Label* score_ = nullptr;
    engine::Label* highest_ = nullptr;
    engine::Label* points_ = nullptr;
    engine::Button* roll_button_ = nullptr;
    engine::Button* toggle_ = nullptr;
    engine::CheckBox* auto_ = nullptr;
    engine::Control* upgrade_panel_ = nullptr;
    engine::VBoxContainer* upgrade_list_ = nullptr;
    engine::Control* stage_ = nullptr;
    engine::CPUParticles2D* particles_ = nullptr;
    engine::Timer* timer_ = nullptr;
};

}  // namespace game
