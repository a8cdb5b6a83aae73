#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/time/task.hpp"
#include "engine/util/random.hpp"
#include "game/battle/monsters.hpp"

namespace engine {
class Timer;
}

namespace game {

class Monster;
class Status;

// Wave composition and the monster table: which monsters a wave brings and how strong they are,
// when its bosses show, how many are left, and the signals of kills and the wave's end.
//
// Ownership: a monster made by next() stays here, outside the tree, until the field takes it with
// take(); bosses wait here until their reveal (show_boss). Monsters the wave lists go back to
// their pools at the next wave start and at stop_game(), wherever they are.
class MonsterManager : public engine::Node {
public:
    static constexpr double RARE_BOSS_CHANCE = 0.1;
    static constexpr double SOULESS_HP_SCALE = 0.5;
    // Seconds a boss takes to come out of its portal, on top of the wave's own pacing.
    static constexpr double BOSS_INTERVAL = 1.0;
    static constexpr int MONSTER_POOL_CAP = 200;
    static constexpr int BOSS_POOL_CAP = 20;
    static constexpr std::string_view TABLE = "monster";

    // The four catalogues by name.
    struct Config {
        std::string_view name;
        const Monsters::Catalogue& (*catalogue)();
        bool boss;
    };
    static constexpr std::string_view MONSTERS = "monsters";
    static constexpr std::string_view RARE_MONSTERS = "rare_monsters";
    static constexpr std::string_view BOSSES = "bosses";
    static constexpr std::string_view RARE_BOSSES = "rare_bosses";
    static const std::array<Config, 4> ALL_CONFIGS;
    static const Monsters::Catalogue& catalogue(std::string_view name);

    // One row of the "monster" table, typed; optional columns hold their defaults.
    struct Row {
        std::string key;
        double hp = 1.0;
        double damage = 1.0;
        double weight = 0.0;
        double weight_growth = 0.0;
        double weight_max = 0.0;
        std::optional<double> weight_min;  // none: no lower bound
        double difficulty = 0.0;
        double move_speed = 100.0;
        double attack_speed = 1.0;
        double attack_interval = 1.0;
        double y_speed = 0.0;
        std::vector<std::string> materials;
        bool boss = false;
        double timeline = 0.0;
        bool random_currency = false;
        bool random_material = false;
        bool ranged = false;
        bool floating = false;
    };

    // With a running set of services: loads the table, registers the pools of every kind and
    // skin and checks the catalogues against the table and the skill and effect catalogues.
    MonsterManager();
    ~MonsterManager() override;

    // Rows of the "monster" table by monster key, as loaded (the relic store reads them).
    nlohmann::json monster_configs = nlohmann::json::object();
    // Replaces the table and its typed rows. Returns a line per cell that does not read (the
    // row keeps that column's default).
    std::vector<std::string> set_table(const nlohmann::json& rows);
    const Row* row(std::string_view key) const;
    // What is missing for the catalogues to be played: a kind without a row, a skill without a
    // catalogue row, an immunity or an attached special without an effect row, a talent that is no
    // special. One line each, naming the kind.
    std::vector<std::string> validate() const;
    // The same over the given catalogues only (the attached specials are checked either way).
    std::vector<std::string> validate(const std::vector<const Monsters::Catalogue*>& catalogues) const;

    // ---- The wave --------------------------------------------------------------------------
    // At each wave start, after the wave number moved on.
    void start_wave();
    // The next monster of the wave, built and counted but not yet on the field (nullptr when the
    // table has no kind to build). A boss waits here for its reveal.
    Monster* next(bool boss = false, bool first = false);
    // Hands a monster made by next() (or revealed by show_boss) over to the field.
    std::unique_ptr<Monster> take(Monster* monster);
    // The battle is reset: the wave stops and every monster it listed goes back to its pool.
    void stop_game();
    // A run starts or resumes: the wave kinds are drawn anew.
    void clear();

    // Monsters of the wave created and not yet dead, split copies included.
    int left() const { return left_; }
    int summoned_count() const { return summoned_count_; }
    int wave_count() const { return wave_count_; }
    bool summoning() const { return summoning_; }
    bool rare_wave() const { return rare_wave_; }
    // Bosses made for the wave and not yet revealed.
    int pending_bosses() const { return static_cast<int>(bosses_.size()); }
    // The kind cache: catalogue name -> wave -> chosen kinds with their weights, in draw order.
    using Kinds = std::vector<std::pair<std::string, double>>;
    const std::map<std::string, std::map<int, Kinds>, std::less<>>& all_weights() const { return all_weights_; }

    // ---- Counting, split, relays (called by monsters) ----------------------------------------
    // c more monsters alive; with count, also created by the wave. Runs the boss reveal.
    void add(int c = 1, bool count = true);
    // A monster counted without the wave composition (tests, developer tools).
    void add_left(int n = 1) { add(n, false); }
    // The whole part of count copies of the monster's kind from its catalogue, unstarted and
    // outside the tree, each with 80% of its damage and maximum HP at its HP ratio (at least
    // 10%), without the specials copies lose, no reward, and the family id; they join the wave's
    // count and the family. A count below 2 or a kind without a pool gives none.
    std::vector<std::unique_ptr<Monster>> split(double count, Monster& monster, int id);
    // A monster dies: the last of a split family pays the family's one reward; the wave ends one
    // frame after the last monster of a fully created wave has gone. An unknown monster only
    // lowers the count, which never goes below 0.
    void remove(Monster& monster);
    void monster_die(Monster& monster);
    void check_is_boss_killed(Monster& monster);
    // Members still alive of a split family.
    int family_size(int id) const;

    // ---- Numbers and lookups -------------------------------------------------------------------
    // The monsters' HP factor of the current wave, and the difficulty's share of it.
    static double wave_hp_scale();
    static double difficulty_hp_scale();
    // The translated name of a kind; the key in capitalised words for an unknown one.
    static std::string show_name(std::string_view key);
    // The specials table: nothing for an unknown key.
    static const Monsters::Special* special(std::string_view key) { return Monsters::find_special(key); }
    // The special's lowest level; 1.0 for an unknown key.
    static double min_special(std::string_view key);
    // Whether the level is rounded; true for an unknown key.
    static bool need_round(std::string_view key);
    // The display name: the row's own, else the key in capitalised words ("hp_regeneration" ->
    // "Hp Regeneration").
    static std::string buff_name(std::string_view key);
    // A monster's row value by column, false when absent.
    bool config_flag(std::string_view monster_key, std::string_view column) const;

    // ---- Signals ---------------------------------------------------------------------------
    engine::Signal<> wave_finished;
    // A boss is due: the field takes it (take) and puts it at the central portal.
    engine::Signal<Monster*> show_boss;
    engine::Signal<Status*, double> die;  // the last hitter and the kill's experience
    engine::Signal<Monster*> boss_killed;

private:
    struct Choice {
        std::string key;
        std::string_view catalogue;
        bool rare = false;
    };
    struct Pending {
        engine::Weak<Monster> monster;
        double show_time = 1.0;
    };

    void register_pools();
    Choice choose_kind(bool boss);
    const Kinds& kinds_of(std::string_view catalogue, bool boss);
    // Builds a monster of the kind with its block; keep false drops the specials copies lose.
    std::unique_ptr<Monster> create(const std::string& key, std::string_view catalogue, std::unique_ptr<Status> status,
                                    bool boss, bool elite, bool keep);
    void reveal_check();
    engine::Task announce(std::vector<engine::Weak<Monster>> due);
    void recycle_listed();
    void end_wave();

    std::map<std::string, Row, std::less<>> rows_;
    std::map<std::string, std::map<int, Kinds>, std::less<>> all_weights_;
    std::map<int, std::vector<engine::Weak<Monster>>> splitted_;
    std::vector<std::unique_ptr<Monster>> unplaced_;
    std::vector<Pending> bosses_;
    std::vector<engine::Weak<Monster>> monsters_;
    int left_ = 0;
    int summoned_count_ = 0;
    int wave_count_ = 0;
    bool summoning_ = false;
    bool rare_wave_ = false;
    engine::Timer* timer_ = nullptr;
    // Seeds the shared generator again after the wave-seeded rare roll.
    engine::Random reseed_;
    std::vector<engine::TaskHandle> reveals_;
};

}  // namespace game
