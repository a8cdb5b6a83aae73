#include "game/battle/difficulty.hpp"

#include "game/battle/difficulty_formulas.hpp"

#include <algorithm>
#include <cstdio>

#include "game/core/achievements.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/progression/global_tree.hpp"

namespace game {

namespace f = difficulty_formula;

void Difficulty::set_max_available_difficulty(int value) {
    max_available_difficulty_ = value;
    max_available_difficulty_changed.emit();
}

bool Difficulty::get_mode(std::string_view mode) const {
    auto it = modes.find(mode);
    return it != modes.end() && it->second;
}

int Difficulty::difficulty_to_scale() const { return f::difficulty_to_scale(difficulty); }
int Difficulty::origin_max_wave() const { return f::origin_max_wave(difficulty); }
int Difficulty::max_wave() const { return origin_max_wave() + svc().global_tree.max_wave(); }

bool Difficulty::last_wave() const { return infinite() ? wave >= INFINITE_LAST_WAVE : wave == max_wave(); }

int Difficulty::middle_wave() const { return max_wave() / 2; }

bool Difficulty::elite_boss_wave() const { return wave == middle_wave() || last_wave(); }

int Difficulty::boss_wave() const { return get_mode(BOSS_RUSH) ? 1 : WAVE_FOR_BOSS; }

bool Difficulty::is_boss_wave(bool origin) const {
    return origin ? wave % WAVE_FOR_BOSS == 0 : wave % boss_wave() == 0;
}

bool Difficulty::relic_wave() const { return wave % 10 == 0 || svc().test.test(); }

bool Difficulty::hero_maxed() const {
    const Test& test = svc().test;
    return test.test() && hero_count >= test.max_hero_count;
}

double Difficulty::drop_scale() const {
    const int last = infinite() ? INFINITE_LAST_WAVE : max_wave();
    return f::drop_scale(wave, last, difficulty);
}

double Difficulty::hero_coin_chance(bool from_boss, double additional_chance) const {
    return f::hero_coin_chance(difficulty, from_boss, additional_chance, boss_drop, scroll_chance_scale);
}

double Difficulty::exp_scale() const { return f::exp_scale(wave, xp_scale); }
double Difficulty::wave_exp() const { return f::wave_exp(wave, xp_scale); }
double Difficulty::wave_repair_scale() const { return f::wave_repair_scale(wave, difficulty); }
double Difficulty::damage_scale() const { return f::damage_scale(wave, difficulty); }
double Difficulty::resistance(bool is_boss, double base) const { return f::resistance(is_boss, base, difficulty); }
int Difficulty::extra_skill_weight(bool elite) const { return f::extra_skill_weight(elite, difficulty, wave); }
double Difficulty::rampage_speed_scale() const { return f::rampage_speed_scale(difficulty); }
double Difficulty::rampage_timer_scale(bool boss) const {
    return f::rampage_timer_scale(boss, difficulty, get_mode(BOSS_RUSH));
}

void Difficulty::record_currency(std::string_view type, double value) {
    auto it = currency_record.find(type);
    if (it == currency_record.end()) it = currency_record.emplace(std::string(type), 0.0).first;
    it->second += value;
}

}  // namespace game

namespace game {

void Difficulty::check_difficulty_achievement() {
    Achievements& achievements = svc().achievements;
    const int top = std::min(max_available_difficulty_ + 1, 10);
    for (int i = 1; i <= top; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "UNLOCK_D_%02d", i);
        achievements.gain_achievement(key);
    }
    achievements.record_stats("difficulty", max_available_difficulty_);
}

}  // namespace game
