/*
 * Records which placed heroes belong to which team and passes a team's bonuses to the shared boost
 * registry, with add_to_team calling add_boost for each new member after the first.
 */
#include "game/combat/team_manager.hpp"

#include <algorithm>

#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/teams.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"

namespace game {

// The reference points into teams_, so a later add_to_team or clear can leave it dangling.
const std::vector<std::string>& TeamManager::members(std::string_view team) const {
    static const std::vector<std::string> kNone;
    for (const auto& [id, heroes] : teams_)
        if (id == team) return heroes;
    return kNone;
}

void TeamManager::add_to_team(std::string_view hero_key) {
    Services& s = svc();
    if (!s.global_tree.team_unlocked()) return;
    if (const Heroes::HeroRow* row = s.heroes.row(hero_key)) {
        for (const std::string& team : row->team) {
            auto it = std::find_if(teams_.begin(), teams_.end(), [&](const auto& e) { return e.first == team; });
            // The insert may reallocate the vector, so the iterator is taken again from its
            // result.
            if (it == teams_.end()) it = teams_.insert(teams_.end(), {team, {}});
            std::vector<std::string>& list = it->second;
            // Placing the same hero again (a resumed run that re-places, a double call) must not
            // stack its team's bonuses once more.
            if (std::find(list.begin(), list.end(), hero_key) != list.end()) continue;
            list.emplace_back(hero_key);
            // With three TEAM_WIND heroes this runs for the second and the third, adding 0.3
            // attack speed scale twice.
            if (list.size() > 1) add_boost(team);
        }
    }
    // Emitted even when the hero has no row or joined nothing new.
    team_changed.emit();
}

void TeamManager::add_boost(std::string_view team) {
    const Teams::TeamRow* row = Teams::row(team);
    if (!row) return;
    AllBoosts& boosts = svc().all_boosts;
    for (const Teams::Bonus& bonus : row->bonuses) boosts.add_boost(bonus.key, bonus.value);
}

void TeamManager::clear() {
    teams_.clear();
    team_changed.emit();
}

}  // namespace game
