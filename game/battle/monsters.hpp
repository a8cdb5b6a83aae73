#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Catalogues of the monster kinds and their specials.
namespace Monsters {

// One special a monster may carry, with its level.
struct Special {
    std::string_view key;
    bool attach;                      // a status effect of the same key the monster casts on itself
    double min = 1.0;                 // the lowest level at which it works
    bool need_round = true;           // the level is taken as the nearest whole number
    std::string_view show_name = "";  // shown when a boss casts it; empty: the key in words
    std::string_view description = "";
};

inline constexpr std::array<Special, 12> MONSTER_SPECIALS = {{
    {"revive", false, 1.0},
    {"split", false, 2.0},
    {"rampage", true},
    {"teleport", true},
    {"dash", true},
    {"hidden", true},
    {"invincible_m", true},
    {"hp_regeneration", false},
    {"armor", true},
    {"cure", true},
    {"tough", false},
    {"aggressive", false},
}};

const Special* find_special(std::string_view key);
// "ELITE", "MUTATION" and "TALENT" have their own texts; otherwise the description of the special
// shown under that name, or nothing.
std::string buff_description(std::string_view key);

}  // namespace Monsters
}  // namespace game
