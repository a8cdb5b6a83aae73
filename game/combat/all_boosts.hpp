#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/side.hpp"

namespace game {

// The boost registry: the player side's current value of every boost key, rebuilt from the
// permanent sources (statues, badges, the ball of space-time, hero ranks), grown by the run's
// additions (teams, relics, castle effects), plus the weather's element bonus; and the queries
// that turn those values into the factors, chances and texts the game reads. The enemy side
// never gains boosts: it reads start values. Nothing of it is saved.
class AllBoosts {
public:
    using Key = Boosts::Key;
    using E = Elements::E;
    using Values = std::array<double, Boosts::COUNT>;

    static constexpr std::array<std::string_view, 4> SEASONS = {"Spring", "Summer", "Autumn", "Winter"};
    // The element each season favours, by season index.
    static constexpr std::array<E, 4> SEASON = {E::Wind, E::Fire, E::Earth, E::Water};

    // The save-the-world badge's speed bonus and the share of the best wave below which it holds.
    static constexpr double STW_SPEED_START = 0.8;
    static constexpr double STW_SPEED_GROWTH = 0.2;
    static constexpr double STW_SPEED_MAX = 2.0;
    static constexpr double STW_WAVE_START = 0.4;
    static constexpr double STW_WAVE_GROWTH = 0.1;
    static constexpr double STW_WAVE_MAX = 0.8;

    // Needs the ascension layer, the roster and the buildings running: the first reset reads them.
    AllBoosts();
    AllBoosts(const AllBoosts&) = delete;
    AllBoosts& operator=(const AllBoosts&) = delete;

    // ---- Values ------------------------------------------------------------------------
    const Values& boosts() const { return boosts_; }
    const Values& default_boosts() const { return defaults_; }
    // The value for a side: start values for "enemy", current values for any other side.
    double value(Key key, std::string_view side = Side::PLAYER) const {
        return Side::is_enemy(side) ? defaults_[key] : boosts_[key];
    }
    // The player's current value whatever the side: for boosts that work on enemies.
    double value_for_enemy(Key key) const { return boosts_[key]; }

    // The weather's bonus per element, in the order it was set (Wind, Fire, Earth, Water, Light,
    // Dark); empty without the weather research.
    const std::vector<std::pair<E, double>>& element_boost() const { return element_boost_; }
    double weather_bonus(E e) const { return weather_[Elements::index(e)]; }

    // Team id -> the heroes that can join it, in the team table's order.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& all_teams() const { return all_teams_; }
    const std::vector<std::string>& team_heroes(std::string_view team) const;

    double statues_boost() const { return statues_boost_; }
    double relic_boost() const { return relic_boost_; }
    double heroes_boost() const { return heroes_boost_; }

    // ---- Building the values ----------------------------------------------------------
    // Rebuilds from start values, statues, badges, the ball and hero ranks. During a run the run's
    // additions are then replayed and the weather recomputed, so a badge gained mid-battle keeps
    // the teams, relics and running castle effects.
    void reset();
    // The castle build for a run: a fresh run with no additions yet, then reset().
    void start_run();
    // The run is over: later resets rebuild from the permanent sources only.
    void end_run();
    bool in_run() const { return in_run_; }

    // Adds by the key's stacking rule and emits the key's change signal (whatever the value).
    void add_boost(Key key, double value);
    // The same by key text; a text that is no boost changes nothing and is logged.
    void add_boost(std::string_view key, double value);
    // A relic's per-level value scaled to its level, added. A column that is no boost is skipped.
    void add_relic(Key key, double value, int level);
    void add_relic(std::string_view key, double value, int level);
    // A per-level value scaled to a level by the key's rule.
    static double scale_value(Key key, double value, double level);

    // Castle effects change a few keys directly while they run and take back exactly their own
    // change when they end.
    enum class Change { Add, Multiply, Set };
    using ChangeId = std::uint64_t;
    // 0 (and nothing changed) for a multiplication by 0, which could not be taken back.
    ChangeId change_boost(Key key, Change how, double value);
    // Add: subtracts; Multiply: divides; Set: back to the start value. Unknown ids do nothing.
    void take_back(ChangeId id);

    void refresh_teams();

    // ---- Weather ------------------------------------------------------------------------
    void emit_weather_changed();
    void season(int index);
    void day_night(bool is_day);

    // ---- Damage and combat, by side ------------------------------------------------------
    double damage_scale(std::string_view type) const;
    double weather_damage(std::string_view type) const;
    // The factor on damage a target of that side takes; only enemies take one.
    double move_type_damage_scale(bool floating, std::string_view type) const;
    double attack_speed_scale(std::string_view type) const;
    double move_speed_scale(std::string_view type) const;
    double critical_chance(std::string_view type) const { return value(Boosts::CRITICAL_CHANCE, type); }
    double critical_damage(std::string_view type) const;
    double critical_damage_scale(std::string_view type) const;
    double mana_reg(std::string_view type) const { return value(Boosts::MP_REG, type); }
    double element(E e, std::string_view type) const;
    double absolute_damage(std::string_view type) const { return value(Boosts::ABSOLUTE, type); }
    double percent_damage(std::string_view type) const { return value(Boosts::PERCENT_DAMAGE, type); }
    double allies_damage_taken(std::string_view type) const { return 1.0 - value(Boosts::HERO_DAMAGE_REDUCE, type); }
    double control_duration_scale(std::string_view type) const { return value(Boosts::CONTROL, type) + 1.0; }
    int summon_count(std::string_view type) const { return whole(value(Boosts::SUMMON_COUNT, type)); }
    double ammo_max(std::string_view type) const { return value(Boosts::AMMO_MAX, type); }
    double ammo_reload(std::string_view type) const { return value(Boosts::AMMO_RELOAD, type); }

    // ---- Damage taken by monsters ----------------------------------------------------------
    double boss_damage_scale() const;
    double non_boss_damage_scale() const;
    double element_resistance_reduce() const { return value_for_enemy(Boosts::ELEMENT_RESISTANCE_REDUCE); }

    // ---- Experience and income -------------------------------------------------------------
    double exp_scale() const;
    double monster_exp_scale() const;
    double gold_scale() const;
    double paper_scale() const;
    double non_battle_scale() const { return boosts_[Boosts::BADGE_RESOURCE_GAIN]; }
    double additional_material_chance() const;

    // ---- Run and battlefield ----------------------------------------------------------------
    double game_speed() const;
    double save_the_world_max() const;
    double save_the_world_until() const;
    double shorter_wave_time() const;
    double mutation_scale() const;
    double elite_chance() const { return boosts_[Boosts::ELITE_CHANCE]; }
    // A new roll on every call.
    bool skip_wave() const;
    bool close_portals() const { return boosts_[Boosts::CLOSE_PORTALS] > 0.0; }
    int more_hero() const { return whole(boosts_[Boosts::MORE_HERO]) > 0 ? 1 : 0; }
    int more_hero_fight_alone() const { return whole(boosts_[Boosts::MORE_HERO]) > 1 ? 1 : 0; }
    double slow_down_enemies() const;
    double max_hp_enemy() const { return boosts_[Boosts::MAX_HP_ENEMY]; }
    double start_hp_enemy() const { return boosts_[Boosts::START_HP_ENEMY]; }
    double hp_reg_reduced() const;
    double boss_chance() const;
    double paladin_bell() const;
    double castle_hp_scale() const { return boosts_[Boosts::CASTLE_HP]; }
    double castle_hp_reg() const;
    double wall_damage_reduce() const { return boosts_[Boosts::WALL_DAMAGE_REDUCE]; }
    int castle_armor() const { return whole(boosts_[Boosts::CASTLE_ARMOR]); }
    double swipe_scale() const { return boosts_[Boosts::SWIPE_DAMAGE_BOOST]; }
    double swipe_critical_chance() const { return boosts_[Boosts::SWIPE_CRITICAL_CHANCE]; }
    int auto_swipe_all() const { return whole(boosts_[Boosts::SWIPE_ALL]); }

    // ---- Heroes and skills -----------------------------------------------------------------
    double dodge() const { return boosts_[Boosts::DODGE]; }
    bool stun_critical() const { return boosts_[Boosts::STUN_CRITICAL] > 0.0; }
    double additional_fatal_chance() const { return boosts_[Boosts::FATAL_CHANCE]; }
    double hero_hp_reg() const { return boosts_[Boosts::HERO_HP_REG]; }
    double jester_mana() const { return boosts_[Boosts::JESTER_MANA]; }
    double super_chance() const { return boosts_[Boosts::SUPER_CHANCE]; }
    double buff_duration_boost() const;
    double kai_slow() const { return boosts_[Boosts::KAI_SLOW]; }
    double daneil_dice_scale() const { return boosts_[Boosts::DANIEL_DICE_SCALE]; }
    double icy_bounce() const { return boosts_[Boosts::ICY_BOUNCE]; }
    double lighting_split() const { return boosts_[Boosts::LIGHTING_SPLIT]; }
    double sparky_explode() const { return boosts_[Boosts::SPARKY_EXPLODE]; }
    double fox_scale() const { return boosts_[Boosts::FOX_SCALE]; }
    double danta_gift() const { return boosts_[Boosts::DANTA_GIFT]; }
    double lyra_counter() const { return boosts_[Boosts::LYRA_COUNTER]; }
    double wax_water_scale() const { return boosts_[Boosts::WAX_WATER_SCALE]; }
    double bat_attach_scale() const { return boosts_[Boosts::BAT_ATTACH_SCALE]; }
    double blad_damage_enemy() const { return boosts_[Boosts::BLAD_DAMAGE]; }
    double nilm_damage_enemy() const { return boosts_[Boosts::NILM_DAMAGE]; }

    // ---- Texts ---------------------------------------------------------------------------
    static std::string element_name(E e);
    std::string season_text() const;
    // The HUD's weather panel.
    std::string weather_info() const;
    // One bonus line of a relic, badge or team: the value scaled to the level scale.
    std::string boost_description(Key key, double value, double scale = 1.0, bool bold = false) const;
    // A team's bonus lines; count 0 means every hero that can join.
    std::string team_description(std::string_view type, bool show_heroes = false, int count = 0) const;

    // ---- Signals ----------------------------------------------------------------------------
    engine::Signal<> weather_changed;
    engine::Signal<> game_speed_changed;
    engine::Signal<> castle_hp_boost_changed;
    engine::Signal<> hero_hp_reg_changed;
    engine::Signal<> ammo_max_changed;
    engine::Signal<> more_hero_changed;
    // Each of them is also declared under its row's name in svc().named_signals and emitted
    // there right after the typed signal.

private:
    struct JournalEntry {
        enum class Kind { Add, Relic, Change } kind;
        Key key;
        double value;
        int level = 0;
        Change how = Change::Add;
        ChangeId id = 0;
    };

    static int whole(double v) { return static_cast<int>(v); }
    void build_defaults();
    void apply_add(Key key, double value);
    void apply_relic(Key key, double value, int level);
    void apply_change(Key key, Change how, double value);
    void rebuild_permanent();
    void set_weather(E e, double value);
    std::string special_description(Key key, double value) const;
    bool fights(std::string_view hero_key) const;

    Values boosts_{};
    Values defaults_{};
    std::vector<std::pair<E, double>> element_boost_;
    Elements::Dict weather_{};
    std::vector<std::pair<std::string, std::vector<std::string>>> all_teams_;
    double statues_boost_ = 1.0;
    double relic_boost_ = 1.0;
    double heroes_boost_ = 1.0;

    bool in_run_ = false;
    std::vector<JournalEntry> journal_;
    std::vector<JournalEntry> changes_;  // running castle-effect changes
    ChangeId next_change_ = 1;

    std::array<engine::Signal<>*, Boosts::COUNT> key_signal_{};
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
