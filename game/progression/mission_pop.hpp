#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Control;
class GridContainer;
class HBoxContainer;
class Label;
class RichTextLabel;
class ScrollContainer;
class Timer;
class VBoxContainer;
}  // namespace engine

namespace game {

class ConfirmPop;
class HeroItem;
class ListButton;

// The town hall's task board: today's tasks, the selected one with its reward, duration and
// chance, the idle heroes that can be sent on it, and ruby purchases of extra slots and extra
// batches of tasks. The arrow keys step through the list.
class MissionPop : public Pop {
public:
    static constexpr std::string_view BUY_SLOT = "BUY_SLOT";
    static constexpr std::string_view ADD_TASK = "ADD_TASK";
    // One tick a second, in step with the board's own test of finished tasks.
    static constexpr double COUNTDOWN_PERIOD = 1.0;
    static constexpr int HERO_COLUMNS = 6;

    explicit MissionPop(std::string name = "MissionPop");

    void pop() override;
    // Rebuilds the list (only while open), keeping the selection while its task is on the board.
    void build_list();
    // Selects the task with that running index; an index not on the board clears the selection.
    void show_mission(std::int64_t index);
    // A hero tile was clicked.
    void select_hero(std::string_view key);
    void dispatch();
    void buy_slot_pressed();
    void add_task_pressed();
    // Selects the previous (-1) or next (+1) task; nothing at either end.
    void move_selection(int step);
    // The daily refresh label, and the time left of a task under way.
    void countdown_step();

    // The heroes in the screen's order: rarest tier first, then by key A to Z.
    static std::vector<std::string> sorted_heroes();
    // Rarest first: 0 for LEGENDARY up to 3 for UNCOMMON; unknown tiers after them.
    static int tier_rank(std::string_view tier);
    // Whole seconds as hours:minutes:seconds.
    static std::string clock_text(double seconds);

    std::int64_t selected_index() const { return selected_index_; }
    const std::string& selected_hero() const { return selected_hero_; }
    const std::string& purchase() const { return purchase_; }
    bool could_afford() const { return can_afford_; }

    // The tiles in the screen's order and the keys of the visible ones.
    std::vector<HeroItem*> hero_tiles() const;
    std::vector<std::string> shown_heroes() const;
    std::vector<ListButton*> task_buttons() const;
    ListButton* task_button(std::int64_t index) const;
    // The reward amounts shown, by currency ("gold", ..., "materials"), visible rows only.
    std::vector<std::pair<std::string, std::string>> shown_rewards() const;

    engine::Button* dispatch_button() const { return dispatch_; }
    engine::Button* add_task_button() const { return add_task_; }
    engine::Button* buy_slot_button() const { return buy_slot_; }
    engine::Label* count_label() const { return count_; }
    engine::Label* refresh_label() const { return refresh_; }
    engine::Label* time_label() const { return time_; }
    engine::Label* chance_label() const { return chance_; }
    engine::Label* hero_title() const { return hero_title_; }
    engine::RichTextLabel* description() const { return description_; }
    engine::Control* empty_view() const { return empty_; }
    engine::ScrollContainer* list_panel() const { return list_scroll_; }
    engine::Control* detail_panel() const { return detail_; }
    engine::Timer* countdown() const { return countdown_; }
    ConfirmPop* confirm() const { return confirm_; }

protected:
    void enter_tree() override;
    void do_hide() override;

private:
    struct RewardRow {
        std::string key;
        engine::Control* row = nullptr;
        engine::Label* amount = nullptr;
    };

    void show_rewards();
    void refresh_heroes();
    void refresh_dispatch();
    void scroll_to_selected();
    void open_confirm(std::string_view purchase, double price, std::string title, std::string message);
    bool on_key(const engine::InputEvent& ev);

    std::int64_t selected_index_ = -1;
    int selected_position_ = -1;
    std::string selected_hero_;
    std::vector<std::string> heroes_away_;
    std::string purchase_;
    bool can_afford_ = false;

    engine::Label* count_ = nullptr;
    engine::Label* refresh_ = nullptr;
    engine::Button* buy_slot_ = nullptr;
    engine::Button* add_task_ = nullptr;
    engine::Control* body_ = nullptr;
    engine::ScrollContainer* list_scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    float list_separation_ = 6.0f;
    engine::Control* detail_ = nullptr;
    engine::RichTextLabel* description_ = nullptr;
    std::vector<RewardRow> rewards_;
    engine::Label* time_ = nullptr;
    engine::Label* chance_ = nullptr;
    engine::Label* hero_title_ = nullptr;
    engine::GridContainer* hero_grid_ = nullptr;
    engine::Button* dispatch_ = nullptr;
    engine::Control* empty_ = nullptr;
    engine::Timer* countdown_ = nullptr;
    ConfirmPop* confirm_ = nullptr;
};

}  // namespace game
