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
    if (d > SCALE_DIFFICULTY_MAX) base *= 0.8;
    const int s = difficulty_to_scale(d);
    return base + (top - base) * (SCALE_DIFFICULTY_MAX - s) / static_cast<double>(SCALE_DIFFICULTY_MAX);
}

double hero_coin_chance(int d, bool from_boss, double additional_chance, double boss_drop, double mode_scroll_chance) {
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

double swipe_power(double research_value, int swipe_upgrades) {
    if (research_value <= 0.0 || swipe_upgrades <= 0) return 1.0;
    return std::pow(1.0 + research_value, swipe_upgrades);
}

}  // namespace game::difficulty_formula
