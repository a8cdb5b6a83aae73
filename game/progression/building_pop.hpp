#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class RichTextLabel;
class TextureRect;
class Timer;
}  // namespace engine

namespace game {

class HintButton;

// A building's popup: what its levels give, the next level's price in gold (click, or hold to
// buy level after level), why an upgrade is refused, and the screens the building opens.
class BuildingPop : public Pop {
public:
    static constexpr double REPEAT_FIRST = 1.0;
    static constexpr double REPEAT_NEXT = 0.05;

    explicit BuildingPop(std::string name = "BuildingPop");

    // Fills the popup for a building; with `popup` the description scrolls to the top and the
    // popup opens, else the open popup is only refreshed.
    void show_building(std::string_view key, bool popup = true);
    const std::string& current_name() const { return current_name_; }

    // The buttons as the player uses them (also through the U, E and T keys).
    void upgrade_pressed();
    void upgrade_down();
    void upgrade_up();
    void extra_pressed(int index);

    HintButton* upgrade_button() const { return upgrade_; }
    HintButton* extra_button(int index) const { return index == 2 ? extra2_ : extra1_; }
    engine::RichTextLabel* description() const { return description_; }
    engine::TextureRect* icon() const { return icon_; }
    engine::Timer* repeat_timer() const { return repeat_; }

    // The HUD answers with the purchase (Global::level_up_building).
    engine::Signal<std::string> level_up;

protected:
    void enter_tree() override;

private:
    void show_extra_button(HintButton* button, int index);
    void on_repeat();
    bool on_key(const engine::InputEvent& ev);

    std::string current_name_;
    engine::TextureRect* icon_ = nullptr;
    engine::RichTextLabel* description_ = nullptr;
    HintButton* upgrade_ = nullptr;
    HintButton* extra1_ = nullptr;
    HintButton* extra2_ = nullptr;
    engine::Timer* repeat_ = nullptr;
};

}  // namespace game
