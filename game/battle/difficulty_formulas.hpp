#pragma once

// The run's scaling formulas as pure functions of their inputs, so the run state and the wave
// builder share one definition. d is the raw difficulty index; the formulas cap it at
// SCALE_DIFFICULTY_MAX where the scaled difficulty applies.
namespace game::difficulty_formula {

inline constexpr int SCALE_DIFFICULTY_MAX = 9;
inline constexpr int MAX_WAVE = 30;
inline constexpr int WAVE_PER_D = 10;

int difficulty_to_scale(int d);
// 30 + 10 per scaled difficulty.
int origin_max_wave(int d);
// The enemy damage factor: max(1, w - 10)^0.13 * (scaled d + 1)^0.3.
double damage_scale(int wave, int d);
// A monster's element resistance: a negative base is kept; otherwise (base + 0.4 for a boss, + 0.3
// otherwise) * min(d, 9) / 9.
double resistance(bool is_boss, double base, int d);
// Added to a negative skill weight: 1 + whole part of min(ceil((min(d, 9) * 40 + w) / 200 * (1.25
// elite)), 10), so 1 to 11.
int extra_skill_weight(bool elite, int d, int wave);
// 1.0 below difficulty 9, else (d - 9) / 5 + 1.
double rampage_speed_scale(int d);
// base + (top - base) * (9 - min(d, 9)) / 9 with base 0.75 (boss 0.5), top 1; Boss Rush base 0.4,
// top 0.8; above difficulty 9 the base shrinks by 0.8.
double rampage_timer_scale(bool boss, int d, bool boss_rush);
// (d + 1)^0.12 * 0.3 kept within 0.3 to 0.4, plus the extra chance, times the boss drop for a boss,
// times the game modes' scroll factor.
double hero_coin_chance(int d, bool from_boss, double additional_chance, double boss_drop, double mode_scroll_chance);
// w^0.8 * 5 * the run's experience factor, rounded up when it has a fraction.
double wave_exp(int wave, double exp_factor);
// sqrt(max(1, (30 - w - 5 d) * 2)).
double wave_repair_scale(int wave, int d);
// w^(0.3 + 0.01 d), with w no later than the mode's last wave.
double drop_scale(int wave, int last_wave, int d);
// The game modes' experience factor * (floor(w / 10) / 10 + 1).
double exp_scale(int wave, double mode_xp_factor);
// 1.0 unless both the research and the swipe upgrades are above 0: (1 + research) ^ upgrades.
double swipe_power(double research_value, int swipe_upgrades);

}  // namespace game::difficulty_formula
