#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// The run state and difficulty of the current run: wave, difficulty, game modes and the scaling
// formulas read by the wallet, the fighters and the reward offer. Lives for the whole program.
class Difficulty {
public:
    static constexpr int START_DIFFICULTY = 0;
    static constexpr int SCALE_DIFFICULTY_MAX = 9;
    static constexpr int WAVE_FOR_BOSS = 5;
    static constexpr int MAX_LIMIT_LEVEL_CAP = 20;
    static constexpr int INFINITE_LAST_WAVE = 10000;
    static constexpr double HYPER_REG_VALUE = 0.05;
    static constexpr double LOW_XP_SCALE = 0.2;
    static constexpr double TOUCH_DAMAGE_BOOST = 1.1;
    static constexpr std::string_view BOSS_RUSH = "Boss Rush";

    int wave = 1;
    int max_reached_wave = 0;
    std::uint64_t wave_seed = 0;
    int difficulty = START_DIFFICULTY;
    bool first_start = true;
    int game_id = 0;
    // Game modes of the run: mode name -> on.
    std::map<std::string, bool, std::less<>> modes;
    // Heroes taken in the run; 0 means the next is the first.
    int hero_count = 0;
    // Hero-offer rerolls left in the run.
    int refresh_hero = 0;
    // Factors of the game modes that are on (neutral without any), recomputed when the modes change.
    double boss_drop = 1.0;
    double drop_gold_scale = 1.0;
    double drop_paper_scale = 1.0;
    double scroll_chance_scale = 1.0;
    double xp_scale = 1.0;
    double materical_chance = 0.0;
    // The player's swipe damage factor for the run.
    double swipe_power = 1.0;
    // What the run gained of each currency, for the run summary.
    std::map<std::string, double, std::less<>> currency_record;

    int max_available_difficulty() const { return max_available_difficulty_; }
    void set_max_available_difficulty(int value);
    engine::Signal<> max_available_difficulty_changed;
    engine::Signal<> game_mode_changed;
    void emit_game_mode_changed() { game_mode_changed.emit(); }

    bool get_mode(std::string_view mode) const;
    bool infinite() const { return get_mode("Infinite"); }
    bool fragile() const { return get_mode("Fragile"); }
    bool low_exp() const { return get_mode("Low XP"); }
    bool no_relics() const { return get_mode("No Relics"); }
    bool no_choice() const { return get_mode("No Choice"); }
    bool slow_motion() const { return get_mode("Slow Motion"); }
    bool fail_on_cast() const { return get_mode("Absent Minded"); }
    bool max_limited() const { return get_mode("Level Limited"); }
    bool hyper_reg() const { return get_mode("Hyper Recovery"); }

    int difficulty_to_scale() const;
    int origin_max_wave() const;
    int max_wave() const;
    bool last_wave() const;
    int middle_wave() const;
    bool elite_boss_wave() const;
    int boss_wave() const;
    bool is_boss_wave(bool origin = false) const;
    bool relic_wave() const;
    // The run holds as many heroes as it may. In test mode the console's cap applies; the cap from
    // buildings and the roster comes with those services, and until then no run is full.
    bool hero_maxed() const;

    double drop_scale() const;
    double hero_coin_chance(bool from_boss = false, double additional_chance = 0.0) const;
    double exp_scale() const;
    double wave_exp() const;
    double wave_repair_scale() const;
    double damage_scale() const;
    double resistance(bool is_boss, double base) const;
    int extra_skill_weight(bool elite) const;
    double rampage_speed_scale() const;
    double rampage_timer_scale(bool boss) const;

    void record_currency(std::string_view type, double value);
    // The high score goes to the leaderboard once the store services exist; nothing to send yet.
    void upload_score() {}
    // Grants "UNLOCK_D_%02d" from 1 up to the highest difficulty reached + 1 (at most 10) and
    // sets the store statistic "difficulty".
    void check_difficulty_achievement();

private:
    int max_available_difficulty_ = 0;
};

}  // namespace game
