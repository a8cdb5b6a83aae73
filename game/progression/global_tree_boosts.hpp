/*
 * Holds a compile-time list of research keys that other code can search or walk without building
 * anything at run time. The entries are the key strings GlobalTree looks its counts up by, which
 * are not always the names of its query methods: more_scoll() reads "one_more_scoll" and
 * record_enemy() reads "magic_record". An entry must therefore match the key letter for letter,
 * odd spellings included.
 */
#pragma once
#include <array>
#include <string_view>

// The research keys a slot of the research tree may carry, in the research table's order. The
// settings screen shows an automatic option on this list only once it is researched. Never
// instanced.
namespace game::GlobalTreeBoosts {

// The array takes its length from the list, so adding a key needs no count changed elsewhere. The
// views point at string literals, which live as long as the program, so a view taken from here may
// be kept. Paired keys such as "soul_of_speed" and "soul_of_speed_r" are separate entries, since
// global_cast_speed() adds both values.
inline constexpr auto BOOSTS = std::to_array<std::string_view>({
    "touch_damage", "swipe_power", "swipe_choosen", "global_damage", "currency", "wall_repair",
    "super_attack_chance", "ruby_from_wave", "less_wave_for_ruby", "ruby_in_wave_reward", "max_ruby_from_wave",
    "slow_but_steady", "want_more", "want_faster", "stackable_daily_ruby", "enjoy_the_ruby", "monster_coin_chance",
    "game_speed_scale", "unlock_auto_choose", "auto_choose", "auto_choose_hero", "auto_choose_coin",
    "auto_choose_repair", "auto_choose_paper", "auto_choose_xp", "auto_choose_gold", "auto_show_hero_traits",
    "auto_restart", "quick_choose_hero_boost", "start_hero_count", "start_wave", "start_exp", "wave_boost_exp",
    "max_mode_choose", "start_mana", "refresh_hero", "castle_restore", "emergency_repair", "fast_wish",
    "super_fast_wish", "all_in_one", "more_wish_energy", "max_pinned_hero", "max_wave", "soul_of_power",
    "soul_of_speed", "soul_of_wall", "soul_of_critical", "soul_of_power_r", "soul_of_speed_r", "soul_of_wall_r",
    "soul_of_critical_r", "no_more_coin", "big_wave_reward", "bigger_big_wave_reward", "no_more_coin_wave",
    "team_unlocked", "season", "day_night", "weather_effect", "weather_effect_scale", "weather_lock",
    "faster_weather_change", "exp_boost", "rank_exp_boost", "level_up_from_wave", "one_more_scoll",
    "critical_chance", "critical_damage", "magic_dictionary", "task_board", "more_task", "task_speed_scale",
    "hero_boost_task", "higher_task_rarity", "instant_task", "relics", "ban_relics", "magic_record",
    "auto_choose_relics", "mission_material", "recharge_slot", "more_material_chance", "more_material_100",
    "more_material", "material_calculate_separately", "your_daily_hero", "your_daily_hero_rate", "love_big_reward",
    "rare_enemy", "all_rare_enemy", "calculator", "ban_hero", "ban_traits", "add_task",
});

}  // namespace game::GlobalTreeBoosts
