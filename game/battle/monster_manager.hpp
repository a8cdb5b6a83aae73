#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.hpp"
#include "game/battle/monsters.hpp"

namespace game {

class Monster;
class Status;

// Wave composition and the monster table: which monsters a wave brings, how many are left, and
// the signals of kills and the wave's end.
class MonsterManager {
public:
    // Seconds a boss takes to come out of its portal, on top of the wave's own pacing.
    static constexpr double BOSS_INTERVAL = 1.0;

    // Rows of the "monster" table by monster key.
    nlohmann::json monster_configs = nlohmann::json::object();

    // Monsters of the current wave summoned and still on the field.
    int left() const { return left_; }

    engine::Signal<Status*, double> die;  // the last hitter and the kill's experience
    engine::Signal<Monster*> boss_killed;
    engine::Signal<> wave_finished;

    // The specials table: nothing for an unknown key.
    static const Monsters::Special* special(std::string_view key) { return Monsters::find_special(key); }
    // The special's lowest level; 1.0 for an unknown key.
    static double min_special(std::string_view key);
    // Whether the level is rounded; true for an unknown key.
    static bool need_round(std::string_view key);
    // The display name: the row's own, else the key in capitalised words ("hp_regeneration" ->
    // "Hp Regeneration").
    static std::string buff_name(std::string_view key);

    // The HP factor of the current wave, from the run's wave, difficulty and modes.
    static double wave_hp_scale();

    // A monster's row value by column, false when absent.
    bool config_flag(std::string_view monster_key, std::string_view column) const;

    // Set by the wave composition once the whole wave has come out of its portals.
    bool wave_summoned = false;
    // Counts a monster the composition put on the field.
    void add_left(int n = 1) { left_ += n; }
    // The whole part of count copies of the monster's kind, unstarted and outside the tree, each
    // with 80% of its damage and maximum HP at its HP ratio (at least 10%), only the specials its
    // copies keep, no reward, and the family id; they join the wave's count and the family.
    // A count below 2 or a kind without a pool gives none.
    std::vector<std::unique_ptr<Monster>> split(double count, Monster& monster, int id);
    // A monster leaves the field: the last of a split family pays the family's one reward; the
    // wave ends one frame after the last monster of a fully summoned wave has gone.
    void remove(Monster& monster);
    void monster_die(Monster& monster);
    void check_is_boss_killed(Monster& monster);
    // Members still on the field of a split family.
    int family_size(int id) const;

    // ---- Summoning (the battle scene asks for each monster in turn) -----------------------
    MonsterManager();
    ~MonsterManager();
    MonsterManager(const MonsterManager&) = delete;
    MonsterManager& operator=(const MonsterManager&) = delete;
    // A boss of the wave is ready to come out of the central portal; it stays held here until
    // the castle takes it.
    engine::Signal<Monster*> show_boss;
    // A new wave begins: nothing summoned yet.
    void start_wave();
    // The wave's next monster, held here until the castle takes it; none when the wave has no
    // ordinary monster to give.
    Monster* next();
    // Hands a held monster over to the field; none when it is not held (any more).
    std::unique_ptr<Monster> take(Monster* monster);
    // The run ends: summoning stops and the held monsters are dropped.
    void stop_game();
    // Holds a prepared monster until the castle takes it (the wave composition's output).
    Monster* hold(std::unique_ptr<Monster> monster);

private:
    std::vector<std::unique_ptr<Monster>> held_;
    int left_ = 0;
    std::map<int, std::vector<const Monster*>> families_;
};

}  // namespace game
