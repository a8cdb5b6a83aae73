#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

// The run's team membership: each hero placed in the castle joins the teams of its catalogue row,
// and every member of a team beyond the first adds the team's bonuses to the boost registry once
// more. Nothing of it is saved: a resumed run places its heroes again and rebuilds it.
class TeamManager {
public:
    // Team id -> the heroes placed this run, in order of placement.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& teams() const { return teams_; }
    const std::vector<std::string>& members(std::string_view team) const;

    // Nothing until the synergy research is learned. A hero already placed joins no team again.
    void add_to_team(std::string_view hero_key);
    // Adds each bonus of the team's row, in row order (nothing for a team without a row).
    void add_boost(std::string_view team);
    // Forgets the membership; the bonuses stay until the registry's next reset.
    void clear();

    engine::Signal<> team_changed;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> teams_;
};

}  // namespace game
