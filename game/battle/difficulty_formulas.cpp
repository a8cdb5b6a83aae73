/*
 * Turns wave number, difficulty index and mode switches into the multipliers, counts and times of
 * a battle. Results depend on the arguments alone, so calls need no order. Some formulas level off
 * at index 9 through difficulty_to_scale; others, such as drop_scale and range_scale, take the raw
 * index and keep growing. Monster HP is a chain: wave_hp_scale applies difficulty_hp_scale, which
 * applies hp_scale_after_ascension.
 */
#include "game/battle/difficulty_formulas.hpp"

#include <algorithm>
#include <cmath>

namespace game::difficulty_formula {

int difficulty_to_scale(int d) { return std::min(d, SCALE_DIFFICULTY_MAX); }

int origin_max_wave(int d) { return MAX_WAVE + WAVE_PER_D * difficulty_to_scale(d); }

double damage_scale(int wave, int d) {
    return std::pow(std::max(1.0, wave - 10.0), 0.13) * std::pow(difficulty_to_scale(d) + 1.0, 0.3);
}

double resistance(bool is_boss, double base, int d) {
    // A negative base returns before the offset and scaling, so a weakness is the same at every
    // difficulty.
    if (base < 0.0) return base;
    return (base + (is_boss ? 0.4 : 0.3)) * difficulty_to_scale(d) / static_cast<double>(SCALE_DIFFICULTY_MAX);
}

int extra_skill_weight(bool elite, int d, int wave) {
    const double raw = (difficulty_to_scale(d) * 40.0 + wave) / 200.0 * (elite ? 1.25 : 1.0);
    return static_cast<int>(std::min(std::ceil(raw), 10.0)) + 1;
}

double rampage_speed_scale(int d) { return d < SCALE_DIFFICULTY_MAX ? 1.0 : (d - 9.0) / 5.0 + 1.0; }

double rampage_timer_scale(bool boss, int d, bool boss_rush) {
    double base = boss ? 0.5 : 0.75;
    double top = 1.0;
    if (boss_rush) {
        base = 0.4;
        top = 0.8;
    }
    // From index 10 on the second term below is zero, so this shrunken base is the whole result:
    // 0.6, 0.4 for a boss, 0.32 in Boss Rush.
    if (d > SCALE_DIFFICULTY_MAX) base *= 0.8;
    const int s = difficulty_to_scale(d);
    return base + (top - base) * (SCALE_DIFFICULTY_MAX - s) / static_cast<double>(SCALE_DIFFICULTY_MAX);
}

double hero_coin_chance(int d, bool from_boss, double additional_chance, double boss_drop, double mode_scroll_chance) {
    // The additional chance is added after the clamp, so it can lift the result above 0.4.
    double chance = std::clamp(std::pow(d + 1.0, 0.12) * 0.3, 0.3, 0.4) + additional_chance;
    if (from_boss) chance *= boss_drop;
    return chance * mode_scroll_chance;
}

double wave_exp(int wave, double exp_factor) { return std::ceil(std::pow(wave, 0.8) * 5.0 * exp_factor); }

double wave_repair_scale(int wave, int d) { return std::sqrt(std::max(1.0, (30.0 - wave - 5.0 * d) * 2.0)); }

double drop_scale(int wave, int last_wave, int d) {
    const double w = std::min(wave, last_wave);
    return std::pow(w, 0.3 + 0.01 * d);
}

double exp_scale(int wave, double mode_xp_factor) {
    return mode_xp_factor * (std::floor(wave / 10.0) / 10.0 + 1.0);
}

double swipe_power(double research_value, double swipe_level) {
    if (research_value <= 0.0 || swipe_level <= 0.0) return 1.0;
    return std::pow(1.0 + research_value, swipe_level);
}

double additional_touch_damage(double swipe_level) { return std::max(std::pow(1.1, swipe_level), 1.0); }

int monster_count(int wave, int d, bool boss_rush, bool crowded, double amount_factor, double count_hp_factor) {
    if (boss_rush) return 0;
    const int s = difficulty_to_scale(d);
    const double c = std::pow(wave + 1.0, 0.2 + 0.02 * s) * amount_factor * count_hp_factor;
    // The cap and truncation come before the Crowded factor, so a crowded wave can reach 180.
    const int n = static_cast<int>(std::min(120.0, c));
    return crowded ? static_cast<int>(n * 1.5) : n;
}

double wave_time(int count, int wave, int d, bool crowded, bool rampage, double shorter_wave_time) {
    double t = count * std::max(0.95 - 0.01 * d - 0.002 * wave, 0.5);
    if (crowded) t /= 1.5 * 1.2;
    if (rampage) t *= 0.8;
    // The boost factor comes after the clamp and can take the time outside 5 to 60.
    return std::clamp(t, 5.0, 60.0) * shorter_wave_time;
}

double summon_interval(int count, double wave_time, int boss_count, int index) {
    // Also keeps the divisions below from dividing by zero.
    if (count == 0) return boss_count * 1.0 + 1.0;
    // For 10 monsters in 20 s the gaps run from 2.6 s at index 0 to 1.52 s at index 9.
    return (wave_time / count) * (1.3 - 0.6 * index / count);
}

double boss_hp_scale(int wave, bool boss_rush) {
    double b = std::pow(1.05, wave / 5.0 - 1.0);
    if (boss_rush) b *= std::pow(wave, 0.36) * 1.5;
    return b;
}

double hp_scale_after_ascension(int d) { return d < 10 ? 1.0 : std::pow(4.0, d - 9); }

double elite_chance(int wave, int d, double extra_percent) {
    if (d == 0) return extra_percent;
    // Raising the wave to at least 1 keeps the logarithm finite. Wave 27 at index 5 gives 3 + 5.5
    // = 8.5 before the extra, which the cap of 15 does not limit.
    return std::min(std::log(std::max(wave, 1)) / std::log(3.0) + 1.1 * d, 15.0) + extra_percent;
}

double range_scale(int d) { return 1.0 + 0.015 * d; }

double move_speed_scale(int wave, int d) {
    return 1.1 * std::min(std::pow(1.0025, 10.0 * difficulty_to_scale(d) + wave), 1.8);
}

double difficulty_scale(double base, int d) { return base + (1.0 - base) * difficulty_to_scale(d) / 10.0; }

double difficulty_hp_scale(int d) {
    const int s = difficulty_to_scale(d);
    return std::pow(2.0 - s / 50.0, s) * hp_scale_after_ascension(d);
}

double wave_hp_scale(int wave, int d, double mode_hp_scale, double monster_hp_factor, double count_hp_factor) {
    const int s = difficulty_to_scale(d);
    const int o = origin_max_wave(d) + 20;
    // The root spreads the growth over the o - 1 steps from wave 1 to wave o. At index 0 with
    // neutral factors, wave 50 gives 400 and wave 51 gives 424.
    const double b = std::pow(40.0 + s * monster_hp_factor, 1.0 / (o - 1));
    return 10.0 * std::pow(b, std::min(wave, o) - 1) * std::pow(1.06, std::max(0, wave - o)) * mode_hp_scale *
           difficulty_hp_scale(d) / count_hp_factor;
}

int mutation_count(int wave, int d, double mutation_scale) {
    const int s = difficulty_to_scale(d);
    // The cap of 40 applies before the mutation scale. Index 9 at wave 100 gives 22.5, rounded to
    // 23 at scale 1.
    return static_cast<int>(std::round(std::min(s / 4.0 * std::sqrt(std::max(wave, 0)), 40.0) * mutation_scale));
}

}  // namespace game::difficulty_formula
