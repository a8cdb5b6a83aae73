#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// The game's achievements: which are unlocked (in memory, never saved) and the forwarding of
// unlocks and statistics to the store, which only the store build has.
class Achievements {
public:
    static constexpr std::array<std::string_view, 43> ACHIEVEMENTS = {
        "FIND_QUARN",        "UNLOCK_D_02",      "UNLOCK_D_03",      "UNLOCK_D_04",      "UNLOCK_D_05",
        "UNLOCK_D_06",       "UNLOCK_D_07",      "UNLOCK_D_08",      "UNLOCK_D_09",      "UNLOCK_D_10",
        "FOUND_DICE",        "DICE_1B",          "DICE_10B",         "KILL_BY_SWIPE",    "FINISH_FIRST_TASK",
        "FINISH_100_TASK",   "FINISH_1000_TASK", "1000_SCROLL",      "100_SCROLL",       "10_SCROLL",
        "1_SCROLL",          "1K_GOLD",          "1M_GOLD",          "1K_PAPER",         "1M_PAPER",
        "ONLY_ONE",          "CRAFT_1_RELIC_N",  "CRAFT_10_RELIC_N", "CRAFT_30_RELIC_N", "CHARGE_1_RELIC",
        "CHARGE_10_RELIC",   "CHARGE_30_RELIC",  "RETREAT",          "BADEGE_GREED",     "BADEGE_ENVY",
        "BADEGE_WRATH",      "BADEGE_SLOTH",     "BADEGE_GLUTTONY",  "BADEGE_LUST",      "BADEGE_PRIDE",
        "BADEGE_MAOU",       "BADEGE_STW",       "BADEGE_DRAGON",
    };

    // Waits for the store's statistics in the store build. The window is not put on top here: the
    // hub's node-group switch owns that.
    Achievements();

    static bool is_achievement(std::string_view key);
    bool unlocked(std::string_view key) const;
    const std::map<std::string, bool, std::less<>>& achievements() const { return achievements_; }

    // A key outside the list is ignored; an unlocked one does nothing.
    void gain_achievement(std::string_view key);
    void record_stats(std::string_view key, std::int64_t value = 1, bool f = false);
    void reset_all();
    // Reads the unlocked states from the store (store build), then the difficulty's achievements.
    void init();

private:
    std::map<std::string, bool, std::less<>> achievements_;
    engine::ScopedConnection stats_ready_;
};

}  // namespace game
