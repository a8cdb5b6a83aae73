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
// 1.0 unless both the research and the swipe level are above 0: (1 + research) ^ level.
double swipe_power(double research_value, double swipe_level);
// max(1.1^level, 1).
double additional_touch_damage(double swipe_level);

// Normal monsters of a wave: whole part of min(120, (w + 1)^(0.2 + 0.02 s) * amount * count_hp),
// then * 1.5 in Crowded; none in Boss Rush.
int monster_count(int wave, int d, bool boss_rush, bool crowded, double amount_factor, double count_hp_factor);
// The summoning time of `count` monsters: count * max(0.95 - 0.01 d - 0.002 w, 0.5), / 1.8 in
// Crowded, * 0.8 in Rampage, kept within 5 to 60 s, then * the boosts' wave-time factor.
double wave_time(int count, int wave, int d, bool crowded, bool rampage, double shorter_wave_time);
// The gap after `index` of `count` summons: the mean gap * (1.3 - 0.6 index / count), so the gaps
// shrink evenly across the wave. Without normal monsters: one boss gap each + 1 s.
double summon_interval(int count, double wave_time, int boss_count, int index);
// 1.05^(w / 5 - 1); in Boss Rush * w^0.36 * 1.5.
double boss_hp_scale(int wave, bool boss_rush);
// 1 below index 10, then 4 per index.
double hp_scale_after_ascension(int d);
// The elite chance in percent: the extra chance alone at index 0, else min(log3 w + 1.1 d, 15) + extra.
double elite_chance(int wave, int d, double extra_percent);
// 1 + 0.015 d.
double range_scale(int d);
// 1.1 * min(1.0025^(10 s + w), 1.8).
double move_speed_scale(int wave, int d);
// base + (1 - base) * s / 10.
double difficulty_scale(double base, int d);
// (2 - s / 50)^s * the ascension HP factor.
double difficulty_hp_scale(int d);
// The monsters' HP factor of a wave: geometric from 10 at wave 1 to 10 * (40 + s * hp_factor) at
// wave O = 50 + 10 s, then 6 % a wave; times the mode factor and the difficulty factor, over the
// count factor.
double wave_hp_scale(int wave, int d, double mode_hp_scale, double monster_hp_factor, double count_hp_factor);
// Mutation levels a wave hands out: round(min(s / 4 * sqrt(w), 40) * mutation scale).
int mutation_count(int wave, int d, double mutation_scale);

}  // namespace game::difficulty_formula
