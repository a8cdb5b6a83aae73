#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Catalogues of the monster kinds and their specials.
namespace Monsters {

// One special a monster may carry, with its level: a talent of its kind or a wave mutation.
struct Special {
    std::string_view key;
    std::string_view show_name;    // translation key shown for it; empty: the key in words
    std::string_view description;  // translation key of its keyword tooltip
    double min;                    // the lowest level at which it works
    double grow;                   // the step by which difficulty and wave mutations raise it
    double max;                    // the level's cap
    bool attach;                   // a status effect of the same key the monster casts on itself
    bool keep;                     // split children keep it
    bool exclude;                  // never drawn as a wave mutation
    bool need_round;               // the level is taken as the nearest whole number
};

inline constexpr std::array<Special, 12> MONSTER_SPECIALS = {{
    {"revive", "REVIVE", "REVIVE_DESP", 1.0, 1.0, 10.0, false, true, false, true},
    {"split", "SPLIT", "SPLIT_DESP", 2.0, 0.2, 3.8, false, false, true, false},
    {"rampage", "RAMPAGE", "RAMPAGE_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"teleport", "TELEPORT", "TELEPORT_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"dash", "DASH", "DASH_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"hidden", "STEALTH", "STEALTH_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"invincible_m", "INVINCIBLE", "INVINCIBLE_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"hp_regeneration", "HP_REGENERATION", "HP_REGENERATION_DESP", 1.0, 1.0, 5.0, false, false, true, true},
    {"armor", "SHIELD", "SHIELD_DESP", 1.0, 1.0, 5.0, true, false, false, true},
    {"cure", "CURE", "CURE_DESP", 1.0, 1.0, 10.0, true, true, false, true},
    {"tough", "TOUGH", "TOUGH_DESP", 1.0, 1.0, 10.0, false, false, false, true},
    {"aggressive", "AGGRESSIVE", "AGGRESSIVE_DESP", 1.0, 1.0, 10.0, false, false, false, true},
}};

const Special* find_special(std::string_view key);
// "ELITE", "MUTATION" and "TALENT" have their own texts; otherwise the description of the special
// shown under that name, or nothing.
std::string buff_description(std::string_view key);
// The keys that may be drawn as wave mutations (every key not excluded), in table order.
const std::vector<std::string_view>& normal_buffs();

}  // namespace Monsters
}  // namespace game
