/*
 * Builds the constant table of effect rows and answers questions about it. The table is made once,
 * on the first call to all(), and is not changed afterwards, so the pointers that find() returns
 * stay good while the program runs. Callers look up a row by its key and read its columns;
 * can_extend() and length() work out the values that depend on more than one column. The defaults
 * matter as much as the entries, since a column left out takes the default declared in Row.
 */
#include "game/skills/effects.hpp"

#include <algorithm>

#include "game/core/colors.hpp"

namespace game::Effects {
namespace {

// Element numbers of the element set.
enum : int { kNormal = 0, kEarth, kWind, kWater, kFire, kLight, kDark, kAbsolute };

// A new row must give its columns in the order in which Row declares them, as designated
// initialisers in another order do not compile. The texts are views of string literals, which live
// as long as the program; a view of a temporary string would dangle. Keep each key unique: find()
// stops at the first match, so a second row with the same key would never be returned.
std::vector<Row> make_rows() {
    using T = TYPE;
    // What a row leaves out has a meaning too. A row without a type is NONE and cannot be
    // extended, although extendable defaults to true. "curse" and "teleport_enemy" count as
    // positive, so is_removable() is false for them, while "time_control" is negative but sets
    // removable to false itself. "explode" and "armor" give no duration and so have the default
    // 0.1. Rows without a show_name, such as "net" and "gift", go by their key.
    return {
        // Put on what a bullet strikes, or by debuffs on the player's side.
        {.key = "knock_back", .show_name = "KNOCK_BACK", .type = T::ENEMY, .buff = false, .duration = 0.2, .effect = 10.0},
        {.key = "slow", .show_name = "SLOW", .type = T::ENEMY, .buff = false, .duration = 1.0, .base_duration = 1.0,
         .scale_duration = true, .icon = "slow", .speed_reduce = 0.5},
        {.key = "wet", .show_name = "WET", .type = T::ENEMY, .buff = false, .duration = 2.0, .base_duration = 2.0,
         .scale_duration = true, .icon = "wet",
         .element_resistance = {{kLight, -0.5}, {kWind, -0.5}, {kFire, 0.2}}},
        {.key = "gift", .type = T::ENEMY, .buff = false, .duration = 5.0, .effect = 1.0, .icon = "deadly_box"},
        {.key = "time_control", .type = T::ENEMY, .buff = false, .removable = false, .duration = 1.2,
         .speed_reduce = 0.22},
        {.key = "teleport_enemy", .type = T::ENEMY, .buff = true, .duration = 0.8, .effect = 50.0,
         .attach_scene = "TeleportEnemy"},
        {.key = "burn", .show_name = "BURN", .type = T::ENEMY, .buff = false, .stackable = true, .duration = 5.0,
         .interval = 1.0, .effect = 0.05, .icon = "burn", .elements = {kFire}, .ignore_armor = true},
        {.key = "blind", .show_name = "DARKNESS", .type = T::ENEMY, .buff = false, .duration = 5.0, .effect = 0.1,
         .icon = "blind", .element_resistance = {{kLight, -0.5}}},
        // No "buff" column: it counts as positive, so no cure takes it away.
        {.key = "curse", .show_name = "CURSE", .type = T::ENEMY, .duration = 1.0, .icon = "curse"},
        {.key = "bleeding", .show_name = "BLEEDING", .type = T::ENEMY, .buff = false, .stackable = true,
         .duration = 4.0, .interval = 2.0, .effect = 0.008, .icon = "bleeding2", .elements = {kAbsolute}},
        {.key = "freeze", .show_name = "FREEZE", .type = T::ENEMY, .buff = false, .duration = 1.0,
         .base_duration = 0.0, .scale_duration = true, .chance = 0.2, .attach_scene = "Freeze", .icon = "freeze"},
        {.key = "stun", .show_name = "STUN", .type = T::ENEMY, .buff = false, .duration = 1.0, .base_duration = 0.0,
         .scale_duration = true, .chance = 0.5, .icon = "stun"},
        {.key = "paralyze", .show_name = "PARALYZE", .type = T::ENEMY, .buff = false, .duration = 1.0,
         .base_duration = 0.0, .scale_duration = true, .attach_scene = "Paralyze", .icon = "paralyzed"},
        {.key = "net", .type = T::ENEMY, .buff = false, .duration = 3.0, .scale_duration = true, .attach_scene = "Net"},
        {.key = "fragile", .show_name = "FRAGILE", .type = T::ENEMY, .buff = false, .duration = 2.0,
         .base_duration = 2.0, .scale_duration = true, .icon = "fragile", .element_resistance = {{kFire, -0.8}}},
        {.key = "heated", .show_name = "HEATED", .type = T::ENEMY, .buff = false, .duration = 2.0,
         .base_duration = 2.0, .scale_duration = true, .icon = "heated", .element_resistance = {{kWater, -0.8}}},
        {.key = "mark", .show_name = "MARK", .type = T::ENEMY, .buff = false, .duration = 5.0, .effect = 0.2,
         .icon = "mark"},
        // No lasting effect: one explosion where the bullet struck.
        {.key = "explode", .type = T::ENEMY, .buff = false, .elements = {kFire}, .damage_base = 0.1,
         .damage_scale = 0.12, .size_base = 1.0, .size_scale = 0.1},

        // Put by a skill on the castle.
        {.key = "repair", .type = T::CASTLE, .duration = 1.0, .effect = 0.8, .extendable = false,
         .attach_scene = "Regeneration"},
        {.key = "harden", .type = T::CASTLE, .duration = 5.0, .effect = 1.0, .icon = "repair"},
        {.key = "castle_reflect", .type = T::CASTLE, .duration = 60.0, .effect = 1.0, .icon = "castle_reflect"},
        {.key = "golden_hand", .type = T::CASTLE, .stackable = true, .duration = 60.0, .effect = 1.0,
         .icon = "golden_hand"},
        {.key = "critical_hand", .type = T::CASTLE, .duration = 9999.0, .effect = 1.0, .icon = "critical_hand"},
        {.key = "interval_repair", .type = T::CASTLE, .stackable = true, .duration = 5.0, .interval = 0.5,
         .effect = 0.05, .attach_scene = "Regeneration", .icon = "interval_regeneration"},
        {.key = "invincible", .type = T::CASTLE, .duration = 0.4, .scale_duration = true, .extendable = false,
         .attach_scene = "Shield", .pool = 5, .icon = "invincible"},
        {.key = "boost_exp", .type = T::CASTLE, .duration = 5.0, .effect = 1.0, .icon = "exp_up"},
        {.key = "boost_gold", .type = T::CASTLE, .duration = 5.0, .effect = 1.0, .icon = "coin_chance_up"},
        {.key = "boost_paper", .type = T::CASTLE, .duration = 5.0, .effect = 1.0, .icon = "boost_paper"},
        {.key = "scroll_boost", .type = T::CASTLE, .duration = 5.0, .effect = 1.0, .icon = "scroll_boost"},

        // Put by a skill on every member of the caster's side.
        {.key = "self_heal", .type = T::ALLY, .duration = 1.0, .effect = 1.0, .extendable = false, .to_mob = true},
        {.key = "damage_boost", .type = T::ALLY, .duration = 5.0, .effect = 1.0, .attach_scene = "CheerBoost",
         .icon = "damage_boost", .to_mob = true, .only_show_on_hero = true},
        {.key = "mana_cost_reduce", .type = T::ALLY, .duration = 5.0, .effect = 1.0, .icon = "mana_cost_reduce"},
        {.key = "mana_restore", .type = T::ALLY, .duration = 0.5, .effect = 1.0, .extendable = false},
        {.key = "all_super_chance", .type = T::ALLY, .duration = 5.0, .effect = 1.0, .icon = "super_chance",
         .tint = Colors::hex(0xffc0cb)},

        // Monster specials, put by a monster on itself.
        {.key = "dash", .duration = 2.0, .effect = 2.0, .cd = 9.0},
        {.key = "hidden", .duration = 2.5, .cd = 15.0},
        {.key = "teleport", .duration = 0.8, .attach_scene = "Teleport", .cd = 6.0},
        {.key = "rampage", .duration = 3.0, .effect = 1.0, .cd = 12.0},
        {.key = "invincible_m", .duration = 3.0, .tint = Colors::hex(0xffe558), .cd = 15.0},
        {.key = "armor", .cd = 0.0},
        {.key = "cure", .duration = 1.5, .attach_scene = "Cure", .cd = 12.0},
    };
}

}  // namespace

// Both the row and its type must allow it: "harden" passes, "repair" fails by its own extendable =
// false, and "slow" fails because ENEMY is not in CAN_EXTEND.
bool Row::can_extend() const {
    return extendable && std::find(CAN_EXTEND.begin(), CAN_EXTEND.end(), type) != CAN_EXTEND.end();
}

// For "slow" the sum is 1 + 1 = 2, so a strength of 1.5 gives 3; "burn" does not scale and stays
// at 5 whatever the strength. A scaling row at strength 0 has length 0.
double Row::length(double strength) const {
    const double base = duration + base_duration;
    return scale_duration ? base * strength : base;
}

const std::vector<Row>& all() {
    // A function-local static is built on first use, so code that runs during static
    // initialisation can call this too, and C++ makes that first call thread-safe.
    static const std::vector<Row> rows = make_rows();
    return rows;
}

// A linear scan with an exact, case-sensitive match. Callers must handle nullptr for an unknown
// key, as DebuffSkill::control_all does.
const Row* find(std::string_view key) {
    for (const Row& r : all())
        if (r.key == key) return &r;
    return nullptr;
}

}  // namespace game::Effects
