#pragma once
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "game/skills/skill_attribute.hpp"
#include "game/skills/skill_class_registry.hpp"

namespace game {

class Skill;
class SkillBoosts;
class SkillOwner;

// The recolouring of a hero skill's card picture.
struct CardRecolor {
    double min = 0.0;
    double max = 0.0;
    std::string color;  // hexadecimal text
};

// The recipe of one skill: the class to build, what is written onto the new object, the traits it
// starts with and, for a hero skill, its offers and card.
struct SkillRecipe {
    std::string res;     // class name in the skill class registry
    std::string name;    // translation key of the shown name (hero skills)
    std::string icon;    // card icon stem under cut_icons/ (hero skills)
    std::optional<engine::Color> tint;
    std::optional<CardRecolor> change_color;
    std::vector<std::string> boosts;          // level-up offers (hero skills)
    std::vector<std::string> default_boosts;  // one level per entry
    std::vector<std::string> test_boosts;     // added too in test mode with test traits on
    std::vector<std::string> exclude;         // fallback traits never offered
    SkillAttributes attributes;               // written in this order

    // The attribute of that key, or nullptr.
    const SkillAttributeValue* attribute(std::string_view key) const;
};

// The skill catalogue and the trait lists around it. Never instanced.
namespace SkillFactory {

using Catalogue = std::map<std::string, SkillRecipe, std::less<>>;

// Every skill by key: 19 hero skills and 41 of monsters, bosses and minions.
const Catalogue& SKILLS();
// The row of a key (a boss list's "gorilla_attack1" reads as "gorilla_attack"), or nullptr.
const SkillRecipe* find(std::string_view key);
// The row key a fighter's skill name stands for; the name itself when nothing maps it.
std::string_view resolve(std::string_view key);
// Names of a fighter list that have no row, for the load checks of the tables naming skills.
std::vector<std::string> unknown_skill_names(std::span<const std::string> names);

// The classes rows can be built with.
SkillClassRegistry& classes();

// Builds the skill of a row under the fighter, as a fighter starts: name, interval and excluded
// traits set, added as the fighter's child, attributes written, starting (and in test mode with
// test traits, test) traits added through the fighter, started, messages to the speech bubble,
// trait values refreshed. Nothing for a key without a row or whose class is not registered.
Skill* build(std::string_view key, SkillOwner& owner, const SkillBoosts& table);
Skill* build(std::string_view key, SkillOwner& owner);

// The colour of a card picture's recolouring; white, with a warning, when its text is no colour.
engine::Color card_recolor_color(const CardRecolor& recolor);

inline constexpr std::string_view UNLOCK_SUPER = "unlock_super_attack";
inline constexpr std::array<std::string_view, 3> LAST_CHOICE = {"last_choice_damage", "last_choice_speed",
                                                                "last_choice_hp"};
inline constexpr std::array<std::string_view, 12> EXTRA_CHECK = {
    "movement", "dodge", "move_master", "health", "last_choice_hp", "revive", "critical_gambler", "hasty",
    "steady", "berserker", "hero_teleport", "teleport_instead_of_move"};
inline constexpr std::array<std::string_view, 2> COST_MORE_MP = {"cost_more", "cost_much_more"};
// What a hero tree slot may name, in alphabetical order.
inline constexpr auto ALL_BOOSTS = std::to_array<std::string_view>({
    "aiming", "all_damage", "all_for_damage", "all_for_effect", "all_super_chance", "ammo_master", "berserker",
    "bigger_bullet", "bigger_explosion", "bleeding", "blind", "blood_hunting", "bloody_water", "boost_exp",
    "boost_gold", "boost_paper", "boss_hunter", "bounce", "bounce_max", "bounce_split", "burn",
    "burning_bullet", "calm", "cast_professor", "cast_speed", "castle_reflect", "charge_up", "cold_water",
    "compressed_air", "critical_big", "critical_gambler", "critical_hand", "critical_medium", "critical_small",
    "curse", "cursed_gift", "damage_boost", "deadly_gift", "dedication", "dice_master", "dodge", "double_drag",
    "double_effect", "drag", "drag_faster", "drowning", "effect_master", "elite_mob", "exp_gain", "explode",
    "explode_again", "farther_better", "fire_bat", "fly_speed_scale", "focus_on_dice", "focus_on_work",
    "focused_shoot", "fox_master", "fragile", "freeze", "freeze_killer", "freezing_bullet", "glass_cannon",
    "glitch_in_time", "golden_hand", "gravity_master", "hammer_everywhere", "harden", "hasty", "head_shot",
    "head_shot_p", "health", "heated", "hero_teleport", "homing", "instant_death", "interval_attack",
    "interval_attack_time_reduce", "interval_repair", "invincible", "keep_in_distance", "keep_in_formation",
    "keep_rebouncing", "knock_back", "last_rebounce", "learn_from_cast", "lighting_bat", "long_stand",
    "longer_buff", "longer_mob", "magic_control", "magic_magazine", "mana_cost_reduce", "mana_restore", "mark",
    "max_ammo", "mob_attack_speed", "mob_count", "mob_damage", "mob_duration", "mob_evolve", "mob_hp",
    "mob_master", "mob_pierce", "mob_pierce_count", "mob_pierce_nerf_ignore", "mob_range", "mob_reflection",
    "mob_size", "mob_speed", "more_hits", "more_mob", "more_projectile", "more_projectile_2",
    "more_projectile_lighting", "more_wave", "move_master", "move_slower", "movement", "one_mob_at_a_time",
    "paper_master", "paralyze", "paralyze_killer", "percent_damage", "perfect_split", "pierce", "pierce_count",
    "pierce_nerf_ignore", "powerful_bullet", "powerful_shoot", "rapid_mob", "rebounce", "rebounce_count",
    "rebounce_master", "rebounce_nerf_ignore", "rebounce_range", "reload_speed", "repair", "repair_master",
    "repeat_cast", "researcher", "revive", "scroll_boost", "self_heal", "shield_breaker", "shoot_closest",
    "size_scale", "size_scale_p", "skill_power", "slow", "smaller_bullet", "smaller_magazine", "split",
    "split_count", "split_damage", "start_points", "steady", "stronger_pierce", "stun", "suffocation",
    "super_chance", "super_powerful_bullet", "super_skill_power", "taunt", "taunt_master", "teleport_enemy",
    "terminator", "time_control", "ultrasound", "unlock_super_attack", "viscous_water", "wet", "wind_bat",
    "wind_bullet", "zipped_bullet"
});

// The traits a hero's skill may be offered now: its row's offer list, then the tree's added
// traits not yet in it, minus the banned ones, minus what the traits it holds conflict with, kept
// only when the hero's level, the prerequisites, the maxed prerequisites, the mana (for traits
// that raise the cost) and the trait's own maximum allow. Order: offer list, then added traits.
std::vector<std::string> available_boosts(const Skill& skill, double mp,
                                          const std::vector<std::string>& additional_boosts = {},
                                          const std::vector<std::string>& banned = {}, int level = 0);

// Every trait key the code and the catalogue name: each must be a row of the trait table.
std::vector<std::string> named_trait_keys();
// The highest repeat chance a row's attributes start a skill with.
double highest_base_repeat_cast();

}  // namespace SkillFactory
}  // namespace game
