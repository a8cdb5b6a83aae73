#pragma once
#include <array>
#include <string_view>

// The trait keys the code reads by name, grouped by the value a skill without the trait must get
// (a row's start value). The load check of the trait table requires a row for each of them.
namespace game::TraitKeys {

// Multiplied into damage, sizes, effect strength, buff length or pull strength: start at 1.
inline constexpr auto FACTORS = std::to_array<std::string_view>({
    "skill_power", "double_power", "all_damage", "mob_damage", "size_scale", "shrink", "size_scale_p",
    "scale_x", "scale_y", "double_effect", "longer_buff", "drag_power", "damage_to_freeze",
    "damage_to_paralyze", "damage_to_boss", "last_rebounce_scale"
});

// The lowest face of the dice skill's die: starts at 1.
inline constexpr auto LOWEST_DIE_FACE = std::to_array<std::string_view>({
    "add_dice_point"
});

// On when the value is above 0: start at 0.
inline constexpr auto FLAGS = std::to_array<std::string_view>({
    "aiming", "bounce", "bounce_split", "cancel_bullets", "critical_gambler", "double_projectile",
    "focused_shoot", "heal_ally", "homing", "increase", "infinite_bounce", "infinite_pierce", "keep_attach",
    "mob_evolve", "net_all", "no_effect", "one_mob", "one_projectile", "only_one", "organized_hit",
    "paper_master", "perfect_split", "pierce", "pierce_boost_damage", "pierce_nerf_ignore", "rebounce",
    "rebounce_master", "rebounce_nerf_ignore", "remove_mobs", "remove_mp_and_ammo", "remove_range_limit",
    "shield_breaker", "shoot_closest", "split", "stun", "summoner_boost", "taunt", "teleport_instead_of_move",
    "unlock_super_attack"
});

// Added to or taken from a base (fractions, chances, counts, seconds): start at 0.
inline constexpr auto AMOUNTS = std::to_array<std::string_view>({
    "bigger_explosion", "bounce_max", "cast_speed", "cost_more", "cost_much_less", "cost_much_more",
    "critical_chance", "critical_damage", "damage_scale_by_distance", "damage_scale_by_distance_from_wall",
    "damage_scale_by_distance_to_wall", "damage_scale_by_hp_max", "damage_scale_by_hp_min", "deadly_gift",
    "dodge", "drag", "drag_faster", "effect_power", "exp_gain", "explode_again", "fly_speed_scale", "half_ammo",
    "health", "instant_death", "instant_death_boss", "interval_attack", "interval_attack_time_reduce",
    "last_choice_damage", "last_choice_hp", "last_choice_speed", "learn_from_cast", "less_ammo", "less_health",
    "less_hp_stronger", "less_power", "less_projectile", "long_last", "longer_revive", "magic_control",
    "max_ammo", "mob_attack_speed", "mob_count", "mob_duration", "mob_hp", "mob_range", "mob_reflection",
    "mob_size", "mob_speed", "more_hits", "more_wave_base", "move_slower", "movement", "movement_n",
    "no_ammo_cost", "percent_damage", "pierce_count", "projectile_count", "rebounce_count", "rebounce_range",
    "reload_speed", "repair_master", "repeat_cast", "researcher", "revive", "self_heal", "skill_power_add",
    "slow_reload", "slower_cast", "split_count", "split_damage", "super_chance", "taunt_resistance_reduce"
});

// Keys of the status-effect table: a skill carries the effect while the value is above 0.
inline constexpr auto STATUS_EFFECTS = std::to_array<std::string_view>({
    "knock_back", "slow", "wet", "time_control", "teleport_enemy", "burn", "blind", "curse", "bleeding",
    "freeze", "stun", "paralyze", "net", "fragile", "heated", "mark", "explode", "repair", "harden",
    "castle_reflect", "golden_hand", "critical_hand", "interval_repair", "invincible", "boost_exp",
    "boost_gold", "boost_paper", "scroll_boost", "self_heal", "damage_boost", "mana_cost_reduce",
    "mana_restore", "all_super_chance"
});

// Lent at level 1 for one super cast; never read at level 0.
inline constexpr auto SUPER_ATTACKS = std::to_array<std::string_view>({
    "bat_colony", "blow_all_away", "bullet_god", "bullet_hell", "circle_wind", "earth_shake", "flood",
    "huge_explosion", "massive_spear", "paladin_super", "raining_dice", "rebounce_hell", "super_black_hole",
    "super_bullet", "super_cheer", "super_fox", "super_mob", "super_repair", "time_master"
});

// Offered, granted or lent, and read by no code by name: they act only through "combinations".
inline constexpr auto FED_THROUGH = std::to_array<std::string_view>({
    "all_for_damage", "all_for_effect", "ammo_master", "berserker", "bigger_bullet", "blood_hunting",
    "bloody_water", "boss_hunter", "burning_bullet", "calm", "cast_professor", "charge_up", "cold_water",
    "compressed_air", "critical_big", "critical_medium", "critical_small", "cursed_gift", "dedication",
    "dice_master", "double_drag", "drowning", "effect_master", "elite_mob", "farther_better", "fire_bat",
    "focus_on_dice", "focus_on_work", "fox_master", "freeze_killer", "freezing_bullet", "glass_cannon",
    "glitch_in_time", "gravity_master", "hammer_everywhere", "hasty", "head_shot", "head_shot_p",
    "hero_teleport", "keep_in_distance", "keep_in_formation", "keep_rebouncing", "last_rebounce",
    "lighting_bat", "long_stand", "longer_mob", "magic_magazine", "mob_master", "mob_pierce",
    "mob_pierce_count", "mob_pierce_nerf_ignore", "more_mob", "more_projectile", "more_projectile_2",
    "more_projectile_lighting", "more_split", "more_wave", "move_master", "one_mob_at_a_time",
    "paralyze_killer", "powerful_bullet", "powerful_shoot", "rapid_mob", "self_heal_10", "smaller_bullet",
    "smaller_magazine", "steady", "stronger_pierce", "suffocation", "super_powerful_bullet",
    "super_skill_power", "taunt_master", "terminator", "ultrasound", "viscous_water", "wind_bat", "wind_bullet",
    "zipped_bullet"
});

// What a summoner's skill may hand down to its minions.
inline constexpr auto MINION_HANDED_DOWN = std::to_array<std::string_view>({
    "burn", "blind", "mob_pierce", "mob_pierce_count", "mob_pierce_nerf_ignore", "projectile_count",
    "super_fox", "curse", "freeze", "knock_back",
});

// Raises the hero's trait points instead of a level; the fighter handles it.
inline constexpr std::string_view START_POINTS = "start_points";

}  // namespace game::TraitKeys
