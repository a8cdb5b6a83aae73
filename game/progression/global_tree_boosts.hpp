#pragma once
#include <array>
#include <string_view>

// The research keys a slot of the research tree may buy: the ones the game reads through the
// research service. Never instanced.
namespace game::GlobalTreeBoosts {

inline constexpr auto BOOSTS = std::to_array<std::string_view>({
    "auto_choose_coin", "auto_choose_gold", "auto_choose_hero", "auto_choose_paper", "auto_choose_relics",
    "auto_choose_repair", "auto_choose_xp", "auto_show_hero_traits", "ban_hero", "ban_traits", "big_wave_reward",
    "bigger_big_wave_reward", "critical_chance", "critical_damage", "currency", "day_night", "enjoy_the_ruby",
    "exp_boost", "faster_weather_change", "game_speed_scale", "global_damage", "less_wave_for_ruby",
    "level_up_from_wave", "love_big_reward", "magic_record", "max_pinned_hero", "max_ruby_from_wave", "max_wave",
    "monster_coin_chance", "no_more_coin", "no_more_coin_wave", "one_more_scoll", "quick_choose_hero_boost",
    "rank_exp_boost", "record_trait", "relics", "ruby_from_wave", "ruby_in_wave_reward", "season",
    "slow_but_steady", "soul_of_critical", "soul_of_critical_r", "soul_of_power", "soul_of_power_r",
    "soul_of_speed", "soul_of_speed_r", "soul_of_wall", "soul_of_wall_r", "stackable_daily_ruby", "start_exp",
    "start_mana", "super_attack_chance", "swipe_choosen", "swipe_power", "team_unlocked", "touch_damage",
    "wall_repair", "want_faster", "want_more", "wave_boost_exp", "weather_effect", "weather_effect_scale",
    "weather_lock", "your_daily_hero", "your_daily_hero_rate",
});

}  // namespace game::GlobalTreeBoosts
