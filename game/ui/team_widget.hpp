#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Control;
class GridContainer;
class HBoxContainer;
class Label;
}  // namespace engine

namespace game {

class FlatButton;
class HeroItem;

// The synergy widget of the HUD and the hero popup: a grid of team buttons, and a panel that
// opens on a team with its heroes and its bonus text.
class TeamWidget : public engine::Control {
public:
    using TeamLists = std::vector<std::pair<std::string, std::vector<std::string>>>;
    static constexpr int COLUMNS = 4;
    static constexpr double SWITCH_WAIT = 0.5;
    static constexpr double SHRINK_WAIT = 5.0;

    explicit TeamWidget(std::string name = "TeamWidget");

    // ---- Settings -------------------------------------------------------------------------
    int size_y = 80;  // hero tile height, 80 to 160
    int size_x = 60;  // hero tile width, 60 to 120
    bool closeable = true;
    bool show_complete_color = true;
    bool auto_shrink = false;
    bool clickable = false;

    struct Team {
        std::string team;
        std::vector<std::string> heroes;  // the list given for it
        FlatButton* button = nullptr;
    };

    void clear();
    // ts: team id -> the heroes to count for it, in order. Teams fewer than two heroes can join
    // get no button.
    void refresh_teams(const TeamLists& ts);
    void pressed(std::string_view team);
    void toggle_panel(bool b);
    void show_team(std::string_view team);

    bool open() const { return open_; }
    const std::string& current_team() const { return current_team_; }
    const std::vector<Team>& teams() const { return teams_; }
    const Team* team(std::string_view id) const;
    std::vector<HeroItem*> tiles() const;
    const engine::Label& bonus_label() const { return *bonus_; }
    engine::Control& panel() const { return *panel_; }

    // A hero tile was clicked.
    engine::Signal<std::string> item_clicked;

private:
    engine::Color color(std::string_view team) const;
    Team* find(std::string_view id);

    engine::GridContainer* grid_ = nullptr;
    engine::Control* panel_ = nullptr;
    engine::HBoxContainer* hero_row_ = nullptr;
    engine::Label* bonus_ = nullptr;
    bool open_ = false;
    std::string current_team_;
    std::vector<Team> teams_;
    // Raised by every press and panel change: a wait begun before it no longer acts.
    std::uint64_t generation_ = 0;
    std::uint64_t panel_generation_ = 0;
};

}  // namespace game
