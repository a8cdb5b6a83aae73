#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/core/save_json.hpp"

namespace game {

// The player's lifetime counters and first-time flags, the achievements that are thresholds on
// them, and the three of them the store keeps as statistics.
class Records {
public:
    enum class MISCS {
        GAME_FIRST_START,
        REFRESH,
        GAME_PLAYED,
        WAVE,
        ENEMY_KILLED,
        BOSS_KILLED,
        GOLD,
        PAPER,
        SCROLL,
        RUBY,
        SKILL,
        FIRST_LEVEL_UP,
        FIRST_WALL_HIT,
    };
    static constexpr std::size_t kCounters = 13;
    // The counters' names, the keys of the saved "misc"; an index is a counter's old key.
    static constexpr std::array<std::string_view, kCounters> NAMES = {
        "GAME_FIRST_START", "REFRESH", "GAME_PLAYED", "WAVE",  "ENEMY_KILLED",   "BOSS_KILLED",   "GOLD",
        "PAPER",            "SCROLL",  "RUBY",        "SKILL", "FIRST_LEVEL_UP", "FIRST_WALL_HIT",
    };
    struct Threshold {
        std::string_view key;
        MISCS counter;
        double amount;
    };
    static constexpr std::array<Threshold, 8> ACHIEVEMENTS = {{
        {"1000_SCROLL", MISCS::SCROLL, 1000},
        {"100_SCROLL", MISCS::SCROLL, 100},
        {"10_SCROLL", MISCS::SCROLL, 10},
        {"1_SCROLL", MISCS::SCROLL, 1},
        {"1K_GOLD", MISCS::GOLD, 1000},
        {"1M_GOLD", MISCS::GOLD, 1000000},
        {"1K_PAPER", MISCS::PAPER, 1000},
        {"1M_PAPER", MISCS::PAPER, 1000000},
    }};

    static constexpr std::string_view SAVE_KEY = "Records";
    static constexpr int SAVED_GAME_RECORDS = 10;
    // Run records are switched off.
    static constexpr bool RECORD_GAMES = false;

    Records();

    static std::string_view name(MISCS counter) { return NAMES[static_cast<std::size_t>(counter)]; }

    // Adds to the counter (from 0), then runs the achievement step. A value that is not a finite
    // number is refused with a warning.
    void add(MISCS counter, double value);
    // Sets the counter; with replace false a counter that has a value keeps it.
    void record(MISCS counter, double value, bool replace = true);
    double value(MISCS counter) const;
    bool has(MISCS counter) const { return misc_[static_cast<std::size_t>(counter)].has_value(); }
    void check_achievements();
    // Stores a finished run; run records are switched off, so nothing happens.
    void add_record(const Json& heroes);

    // Thresholds not yet granted in this program run, in order.
    const std::vector<std::string_view>& unfinished_achievements() const { return unfinished_; }
    // Past runs by id, best score first.
    const Json& recent_game_records() const { return recent_game_records_; }

    // Keeps the best SAVED_GAME_RECORDS runs of the table, best score first; a run without a
    // score gets difficulty x 100 + wave.
    static Json cut_records(const Json& records);

    // The "Records" section, on the save store's broadcasts.
    void on_save_all() { save(); }
    void on_load_all() { load(); }

private:
    void save();
    void load();

    std::array<std::optional<double>, kCounters> misc_{};
    // Keys of "misc" that are no counter of this build, kept as they were.
    Json other_misc_ = Json::object();
    Json recent_game_records_ = Json::object();
    std::vector<std::string_view> unfinished_;
};

}  // namespace game
