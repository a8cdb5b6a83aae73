#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "game/combat/elements.hpp"

namespace game {

// Catalogues of the monster kinds and their specials.
namespace Monsters {

// One skill of a kind's list. A negative weight joins only once the wave's extra skill weight
// lifts it to 1 or more; a skill above the current difficulty index is left out.
struct SkillSlot {
    std::string_view key{};
    double weight = 1.0;
    std::string_view attack = "attack0";  // the animation played when casting
    engine::Vec2 position{};              // cast point relative to the sprite; zero: its centre
    int difficulty = 0;
};

struct Skin {
    std::string_view name{};
    std::string_view scene{};
    int price = 0;  // rubies
};

// Everything about a kind that is not tuned per kind in the "monster" table. A field left out
// holds what the factory uses when the entry lacks it.
struct Entry {
    std::string_view key{};
    std::string_view show_name{};    // translation key of the kind's name
    std::string_view description{};  // codex text
    bool always_show = false;      // debug builds: the kind always wins the kind choice
    std::string_view scene{};
    std::vector<SkillSlot> skill{};
    double instant_death_resistance = 0.0;
    double knock_back_resistance = 0.0;  // these three scale with the difficulty
    double speed_nerf_resistance = 0.0;
    double control_resistance = 0.0;
    double percent_damage_resistance = 0.0;
    double taunt_resistance = 0.0;
    int focus_on_castle = 0;
    bool ranged = false;
    double range = 600.0;
    bool heal_from_attack = false;
    std::vector<std::pair<Elements::E, double>> element_resistance{};
    std::vector<Elements::E> elements{};                          // of its attacks; empty: Normal
    std::vector<std::pair<std::string_view, double>> buffs{};     // talents: special key -> level
    std::vector<std::string_view> immune{};                       // effect keys
    std::vector<Skin> skins{};
    double show_time = 1.0;  // bosses: the share of the wave out before the reveal
    engine::Color skill_tint = engine::colors::kWhite;
    bool use_bullet = false;
    std::string_view sin{};  // sin bosses: the badge key of the ascension layer
    int ascension = 0;     // sin bosses: the timeline from which the splash may show it
    engine::Color tint = engine::colors::kWhite;
    bool floating = false;
    bool locked = false;        // the splash parade skips it
    bool hide_in_logo = false;  // the same
};

using Catalogue = std::vector<Entry>;  // in catalogue order

// The sixteen normal kinds, the loot goblin, the six wave bosses and the nine sin bosses.
const Catalogue& MONSTERS();
const Catalogue& RARE_MONSTERS();
const Catalogue& BOSSES();
const Catalogue& RARE_BOSSES();
// The entry of a key in one catalogue, or nullptr.
const Entry* find(const Catalogue& catalogue, std::string_view key);
// The entry of a key searched in the four catalogues in the order above, or nullptr.
const Entry* find_entry(std::string_view key);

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
