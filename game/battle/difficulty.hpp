#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/util/random.hpp"
#include "game/core/save_json.hpp"

namespace game {

// The difficulty levels and how far they are unlocked, the sixteen game modes, the run state with
// its save section "Difficulty", and the wave and scaling formulas that turn wave, difficulty and
// modes into numbers. Lives for the whole program.
//
// Indices are 0-based (screens show index + 1). The scaled difficulty, min(index, 9), drives most
// formulas; indices from 10 on exist only through ascensions.
class Difficulty {
public:
    // ---- Constants --------------------------------------------------------------------------
    static constexpr int DIFFICULTY_MAX = 10;
    static constexpr int SCALE_DIFFICULTY_MAX = DIFFICULTY_MAX - 1;
    static constexpr int START_DIFFICULTY = 0;
    static constexpr std::string_view SAVE_KEY = "Difficulty";
    static constexpr int START_WAVE = 0;
    static constexpr int INFINITE_LAST_WAVE = 10000;
    static constexpr int FAST_PROGRESS_WAVE = 5;
    static constexpr int FAST_PROGRESS_CANNOT_SKIP = 200;
    static constexpr int MAX_WAVE = 30;
    static constexpr int WAVE_PER_D = 10;
    static constexpr int MAX_WAVE_REDUCED = 20;
    static constexpr int WAVE_FOR_BOSS = 5;
    static constexpr int NORMAL_MONSTER_COUNT_MAX = 120;
    static constexpr double CROWDED_COUNT_SCALE = 1.5;
    static constexpr double RAMPAGE_WAVE_TIME_SCALE = 0.8;
    static constexpr double WAVE_TIME_MIN = 5.0;
    static constexpr double WAVE_TIME_MAX = 60.0;
    static constexpr double MONSTER_HP_SCALE_AFTER_ASCENSION = 4;
    static constexpr double TOUCH_DAMAGE_BOOST = 1.1;
    static constexpr double HYPER_REG_VALUE = 0.05;
    static constexpr double LOW_XP_SCALE = 0.2;
    static constexpr int MAX_LIMIT_LEVEL_CAP = 20;

    // ---- Game modes ---------------------------------------------------------------------------
    static constexpr std::string_view RAMPAGE = "Rampage";
    static constexpr std::string_view TOUGH = "Tough";
    static constexpr std::string_view CROWDED = "Crowded";
    static constexpr std::string_view BOSS_RUSH = "Boss Rush";
    static constexpr std::string_view FRAGILE = "Fragile";
    static constexpr std::string_view LOW_XP = "Low XP";
    static constexpr std::string_view SINGLE_HERO = "Single Hero";
    static constexpr std::string_view SLOW_MOTION = "Slow Motion";
    static constexpr std::string_view NO_RELICS = "No Relics";
    static constexpr std::string_view NO_CHOICE = "No Choice";
    static constexpr std::string_view HYPER_REG = "Hyper Recovery";
    static constexpr std::string_view FAST_PROGRESS = "Fast Progress";
    static constexpr std::string_view MAX_LIMITED = "Level Limited";
    static constexpr std::string_view ABSENT_MINDED = "Absent Minded";
    static constexpr std::string_view BRIBE = "Bribe";
    static constexpr std::string_view INFINITE = "Infinite";

    // One multiplier of a mode: "xp", "gold", "paper", "scroll_chance", "monster_hp", "score",
    // "boss_drop" multiply; "material_chance" adds.
    struct Mod {
        std::string_view key;
        double value = 0.0;
    };
    struct Mode {
        std::string_view key;
        int unlock_at = 0;  // offered from this highest unlocked difficulty index on
        int ascension = 0;  // and from this timeline on
        std::string_view show_name;
        std::string_view extra;  // the rule line's translation key; empty: none
        std::array<Mod, 4> mods{};
        int mod_count = 0;
        int require = 1;  // the shown difficulty (index + 1) needed to tick it
    };
    // In table order, which is also the order of every mode list and text.
    static const std::array<Mode, 16> MODES;
    static const Mode* find_mode(std::string_view key);

    Difficulty();
    ~Difficulty();
    Difficulty(const Difficulty&) = delete;
    Difficulty& operator=(const Difficulty&) = delete;

    // ---- Signals ------------------------------------------------------------------------------
    engine::Signal<> wave_changed;
    engine::Signal<> game_mode_changed;
    engine::Signal<> battle_state_changed;
    engine::Signal<> max_available_difficulty_changed;

    // ---- Difficulty levels ----------------------------------------------------------------------
    int difficulty() const { return difficulty_; }
    // Clamped to the selectable indices; game_mode_changed when it changed.
    void set_difficulty(int d);
    int difficulty_to_scale() const;
    int max_available_difficulty() const { return max_available_difficulty_; }
    void set_max_available_difficulty(int value);
    // 10 + the difficulties the current timeline adds.
    int difficulty_cap() const;
    // How many difficulties are selectable: one above the highest unlocked, within the cap.
    int max_difficulty() const;
    // The value of max_difficulty() the player was last told about.
    int previous_max = DIFFICULTY_MAX;
    // At each wave start from origin_max_wave() on: unlocks the next level and announces it.
    void unlock_new();
    // Announces levels that became selectable because the cap grew.
    void check_max_difficulty();
    // Grants "UNLOCK_D_%02d" from 1 up to the highest unlocked + 1 (at most 10) and sets the store
    // statistic "difficulty".
    void check_difficulty_achievement();

    // ---- Modes --------------------------------------------------------------------------------
    // Mode key -> on. Keys outside the table (an older or newer build's) stay as loaded and are
    // written back, but nothing reads them.
    const std::map<std::string, bool, std::less<>>& modes() const { return modes_; }
    void set_mode(std::string_view mode, bool on);
    bool get_mode(std::string_view mode) const;
    bool unlocked(std::string_view mode) const;
    bool show(std::string_view mode) const;
    bool enabled(std::string_view mode) const;
    void remove_unavailable_mode();
    // Rebuilds the run's mode multipliers from the modes that are on.
    void scale_calculate();
    void emit_game_mode_changed() { game_mode_changed.emit(); }
    std::string mode_string(std::string_view mode, bool full = false) const;
    std::string modes_string(bool full = false, std::string_view start_text = {}) const;

    bool infinite() const { return get_mode(INFINITE); }
    bool fragile() const { return get_mode(FRAGILE); }
    bool slow_motion() const { return get_mode(SLOW_MOTION); }
    bool low_exp() const { return get_mode(LOW_XP); }
    bool single_hero() const { return get_mode(SINGLE_HERO); }
    bool hyper_reg() const { return get_mode(HYPER_REG); }
    bool no_choice() const { return get_mode(NO_CHOICE); }
    bool no_relics() const { return get_mode(NO_RELICS); }
    bool fast_progress() const { return get_mode(FAST_PROGRESS); }
    bool bribe() const { return get_mode(BRIBE); }
    bool fail_on_cast() const { return get_mode(ABSENT_MINDED); }
    bool max_limited() const { return get_mode(MAX_LIMITED); }

    // The run's mode multipliers, set by scale_calculate (neutral until then).
    double drop_gold_scale() const { return gold_scale_; }
    double drop_paper_scale() const { return paper_scale_; }
    double hp_scale() const { return monster_hp_scale_; }
    double mode_exp_scale() const { return exp_scale_; }
    double coin_chance_scale() const { return coin_chance_scale_; }
    double score_scale() const { return score_scale_; }
    double boss_drop = 1.0;
    double materical_chance = 0.0;

    // ---- Run state ----------------------------------------------------------------------------
    int wave() const { return wave_; }
    // Clamped to the run's last wave (10000 in Infinite); raises the best wave, draws a new wave
    // seed, forgets the wave's mutations, then wave_changed and game_mode_changed.
    void set_wave(int v);
    std::uint64_t wave_seed = 0;
    int max_reached_wave = 0;
    bool has_game() const { return has_game_; }
    void set_has_game(bool value);
    int game_id = 0;
    // Battle time of the run and the tick count of its last booking, in milliseconds.
    double time = 0.0;
    double last_record_time = 0.0;
    struct DamageTotals {
        double raw = 0.0;
        double real = 0.0;
    };
    std::map<std::string, DamageTotals, std::less<>> damages;
    std::map<std::string, double, std::less<>> currency_record;
    // The run's swipe level. A level fixed by research wins over the value given.
    double touch_damage() const { return touch_damage_; }
    void set_touch_damage(double v);
    // The player side's damage factor from the swipe level.
    double swipe_power = 1.0;
    int refresh_hero = 0;
    int hero_count = 0;
    int high_score = 0;
    bool first_game = true;
    bool first_start = true;
    bool add_start_wave = false;
    bool add_start_hero = true;

    // Run start or resume, then a new run.
    void start_game();
    void new_game();
    void record_time();
    void record_currency(std::string_view type, double value);
    // The run's score; raises the high score.
    int calculate_high_score();
    void upload_score();
    // What upload_score sends (nothing is sent for 0).
    int score_to_upload() const;
    // Hero-offer refreshes back to the stored value.
    void reload_extra();
    int start_wave() const;
    int current_start_wave() const;
    int start_hero_count() const;
    int max_hero_count() const;
    bool hero_maxed() const;

    // The engine's millisecond tick count; tests give their own.
    using Ticks = std::function<double()>;
    void set_ticks(Ticks ticks);
    double ticks_msec() const;

    // ---- Save section -------------------------------------------------------------------------
    void init();
    void on_save_all();
    void on_load_all() { init(); }
    void on_start_ascension();

    // ---- Run length and special waves ------------------------------------------------------------
    int origin_max_wave() const;
    int max_wave() const;
    bool last_wave() const;
    int middle_wave() const;
    bool elite_boss_wave() const;
    int boss_wave() const;
    bool is_boss_wave(bool origin = false) const;
    int boss_count() const;
    bool relic_wave() const;

    // ---- Wave size and pacing -----------------------------------------------------------------
    int monster_count() const;
    double wave_time() const;
    // The gap before the next summon, after `index` monsters of the wave are out.
    double summon_interval(int index = 0) const;

    // ---- Monster strength ---------------------------------------------------------------------
    double boss_hp_scale() const;
    double hp_scale_after_ascension() const;
    double damage_scale() const;
    double resistance(bool is_boss, double base) const;
    // The HP factor that makes a monster elite (elite above 1). Draws at random for a normal one.
    double elite_scale(bool boss) const;
    // In percent.
    double elite_chance() const;
    double range_scale() const;
    double move_speed_scale() const;
    double difficulty_scale(double base = 0.5) const;
    double rampage_speed_scale() const;
    double rampage_timer_scale(bool boss) const;
    int extra_skill_weight(bool elite) const;

    // ---- Rewards ------------------------------------------------------------------------------
    double drop_scale() const;
    double hero_coin_chance(bool from_boss = false, double additional_chance = 0.0) const;
    double exp_scale() const;
    double wave_exp() const;
    double wave_repair_scale() const;
    double additional_touch_damage() const;

    // ---- Wave mutations -----------------------------------------------------------------------
    // Mutation key -> level.
    using Buffs = std::map<std::string, double, std::less<>>;
    // A monster's mutation levels from its talents: grown with the difficulty, plus the wave's
    // own mutations (drawn on the first call after a wave change from the wave seed), capped.
    // Seeds the shared generator with the wave seed and reseeds it at random afterwards.
    Buffs buff_buffs(const Buffs& buffs, bool keep = true, double growth = 1.0, int additional_difficulty = 0);
    // The wave's mutations, drawn so far (empty until the first buff_buffs of the wave).
    const Buffs& wave_boost() const { return wave_boost_; }
    // The HUD's line under the wave number: the elite chance and the wave's mutations.
    std::string buff_info();

    // ---- Developer tools ----------------------------------------------------------------------
    // Tuning of the balance test scene (not saved).
    double monster_amount_factor = 16;
    double monster_hp_factor = 30;
    double count_hp_factor = 1.0;
    // The drops of a whole run at difficulty d up to wave max_w (elite chance with e), for the
    // balance test scene. The difficulty and wave are put back afterwards.
    Json drop_info(int d, int max_w, bool e);
    // Debug builds with the debug display on: one line about the starting wave.
    void print_wave_info() const;

private:
    // Applies the wave clamp and the best-wave rise without signals or a new seed.
    void store_wave(int v);

    int difficulty_ = START_DIFFICULTY;
    int max_available_difficulty_ = 0;
    std::map<std::string, bool, std::less<>> modes_;
    // Stored mode entries that were no switch (kept to be written back unchanged).
    Json foreign_modes_ = Json::object();
    int wave_ = START_WAVE + 1;
    bool has_game_ = false;
    double touch_damage_ = 0.0;
    Buffs wave_boost_;

    double gold_scale_ = 1.0;
    double paper_scale_ = 1.0;
    double exp_scale_ = 1.0;
    double coin_chance_scale_ = 1.0;
    double monster_hp_scale_ = 1.0;
    double score_scale_ = 1.0;

    // Seeds the shared generator after a mutation draw (seeded from the system once).
    engine::Random reseed_;
    Ticks ticks_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
