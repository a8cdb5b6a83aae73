#pragma once
#include <string>

#include "engine/ui/panel_container.hpp"

namespace engine {
class Label;
}

namespace game {

// One row of the leaderboard: rank, player name and score. The texts come from the store
// platform as they are: never translated, and shown as plain text, so a name with markup in it
// reads exactly as the player typed it.
class LeaderboardItem : public engine::PanelContainer {
public:
    explicit LeaderboardItem(std::string name = "LeaderboardItem");

    // Even rows lie on a half-transparent background, odd rows on none.
    void index(int i);
    void init(const std::string& position, const std::string& name, const std::string& score);

    bool shaded() const { return shaded_; }
    engine::Label* position_label() const { return position_; }
    engine::Label* name_label() const { return name_; }
    engine::Label* score_label() const { return score_; }

private:
    bool shaded_ = false;
    engine::Label* position_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* score_ = nullptr;
};

}  // namespace game
