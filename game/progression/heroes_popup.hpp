#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/time/task.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class CheckBox;
class Control;
class GridContainer;
class Label;
class PanelContainer;
}  // namespace engine

namespace game {

class CutTextureRect;
class HeroItem;
class TouchScrollContainer;

// The hero roster: the owned heroes, summoning with hero scrolls and the reveal of what came,
// the daily rate-up hero (and, with research, the player's own pick of it), pins and bans, and
// the doors to a hero's screen and to the recycler.
class HeroesPopup : public Pop {
public:
    static constexpr int COUNT_1 = -1;  // every scroll held, at least 1
    static constexpr int COUNT_2 = 10;
    static constexpr int COUNT_3 = 100;
    static constexpr double REVEAL_STEP = 0.1;

    explicit HeroesPopup(std::string name = "HeroesPopup");

    void init();
    void check_buttons();
    // Summons `count` heroes (COUNT_1: all scrolls); nothing when the scrolls do not suffice.
    void summon(int count);
    void summon_again() { summon(current_count_); }
    // The close control steps back: the result panel, else the selection panel, else the popup.
    void close_step();
    void daily_hero_pressed();
    void confirm_daily_hero();
    void hero_clicked(const std::string& key, bool from_roster);

    int current_count() const { return current_count_; }
    const std::string& current_selected_daily_hero() const { return current_selected_daily_hero_; }
    engine::Button* summon_button(int i) const { return summon_[static_cast<std::size_t>(i)]; }
    engine::Label* all_power() const { return all_power_; }
    engine::CheckBox* rate_up_box() const { return rate_up_; }
    engine::Button* recycler_button() const { return recycler_; }
    engine::PanelContainer* result_panel() const { return result_panel_; }
    engine::Button* result_close() const { return result_close_; }
    engine::PanelContainer* selection_panel() const { return selection_panel_; }
    std::vector<HeroItem*> roster_tiles() const;
    std::vector<HeroItem*> result_tiles() const;
    std::vector<HeroItem*> selection_tiles() const;
    TouchScrollContainer* roster_scroll() const { return roster_scroll_; }

    engine::Signal<std::string> show_hero;
    engine::Signal<> open_recycler;

protected:
    void show_over() override;
    void do_hide() override;
    void on_close_pressed() override;

private:
    void rebuild_roster();
    void rebuild_selection();
    void refresh_marks();
    void outline_selection(std::string_view key);
    engine::Task reveal(std::vector<std::pair<std::string, long long>> drawn, std::uint64_t generation);

    int current_count_ = -1;
    std::string current_selected_daily_hero_;
    std::uint64_t reveal_generation_ = 0;
    std::vector<engine::Button*> summon_;
    engine::Label* all_power_ = nullptr;
    engine::Button* daily_icon_button_ = nullptr;
    CutTextureRect* daily_icon_ = nullptr;
    engine::CheckBox* rate_up_ = nullptr;
    engine::Button* recycler_ = nullptr;
    TouchScrollContainer* roster_scroll_ = nullptr;
    engine::GridContainer* roster_ = nullptr;
    engine::PanelContainer* result_panel_ = nullptr;
    engine::GridContainer* result_list_ = nullptr;
    engine::Button* result_close_ = nullptr;
    engine::Button* again_ = nullptr;
    engine::PanelContainer* selection_panel_ = nullptr;
    TouchScrollContainer* selection_scroll_ = nullptr;
    engine::GridContainer* selection_ = nullptr;
};

}  // namespace game
