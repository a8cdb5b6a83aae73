/*
 * Keeps a map of unlocked keys in memory and passes unlocks, statistics and resets on when the
 * Steam build is running. The constructor ties init to the stats_ready signal, so the map is
 * filled from Steam once its statistics arrive. Later unlocks go through gain_achievement, which
 * updates the map before Steam.
 */
#include "game/core/achievements.hpp"

#include <algorithm>

#include "game/battle/difficulty.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/core/steam_global.hpp"

namespace game {

Achievements::Achievements() { stats_ready_ = svc().steam_global.stats_ready.connect([this] { init(); }); }

bool Achievements::is_achievement(std::string_view key) {
    return std::find(ACHIEVEMENTS.begin(), ACHIEVEMENTS.end(), key) != ACHIEVEMENTS.end();
}

bool Achievements::unlocked(std::string_view key) const {
    // A key with no entry counts as locked, so the map may stay empty until init or the first
    // unlock.
    auto it = achievements_.find(key);
    return it != achievements_.end() && it->second;
}

void Achievements::gain_achievement(std::string_view key) {
    if (!is_achievement(key) || unlocked(key)) return;
    // Marked in every build, so a repeated call stops at the check above and Steam is told once.
    achievements_.insert_or_assign(std::string(key), true);
    if (svc().global.is_steam()) svc().steam_global.gain_achievement(key);
}

void Achievements::record_stats(std::string_view key, std::int64_t value, bool f) {
    if (svc().global.is_steam()) svc().steam_global.record_stats(key, value, f);
}

void Achievements::reset_all() {
    // The reset comes before init, because init reads the states back from Steam.
    if (svc().global.is_steam()) svc().steam_global.reset_all();
    init();
}

void Achievements::init() {
    if (svc().global.is_steam())
        for (std::string_view key : ACHIEVEMENTS)
            achievements_.insert_or_assign(std::string(key), svc().steam_global.check_achievement(key));
    svc().difficulty.check_difficulty_achievement();
}

}  // namespace game
