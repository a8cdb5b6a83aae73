#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"

namespace engine {
class Timer;
}

namespace game {

namespace Monsters {
struct Entry;
}

// The enemy fighter. On top of the character it grows stronger the longer it lives (the
// rampage), carries the specials its row and the wave give it (revive, split, regeneration,
// toughness, aggression and timed effects it casts on itself), and pays the kill rewards.
//
// The wave composition takes it from its kind's pool, sets the fields below, adds it to the
// field and calls init_and_start(). It leaves the wave's count through MonsterManager::remove.
class Monster : public Character {
public:
    static constexpr double TIME_TO_START_RAMPAGE = 40.0;
    static constexpr double RAMPAGE_INTERVAL = 20.0;
    static constexpr double RAMPAGE_SCALE = 1.3;
    static constexpr double MAX_RAMPAGE_ATTACK_SPEED_SCALE = 3.0;
    static constexpr double RESISTANCE_ADD = 0.05;
    static constexpr int IGNORE_SHIELD = 100;
    static constexpr float SPLIT_SCALE = 0.75f;

    explicit Monster(std::string name = "Monster");
    ~Monster() override;

    // ---- Set by the wave composition -------------------------------------------------------
    std::string monster_name;
    bool rare = false;
    bool souless = false;
    std::string badge_key;
    // Special key to level, applied in this order at start.
    std::vector<std::pair<std::string, double>> buffs;
    std::vector<int> skill_elements;
    int from_id = 0;
    bool splitted = false;
    // The kind's catalogue entry; none for a monster made outside the wave composition.
    const Monsters::Entry* configs = nullptr;

    // ---- Own state -------------------------------------------------------------------------
    bool splitting = false;
    double split = -1.0;
    double split_ratio = 0.0;
    double revive = -1.0;
    double tough = 1.0;
    double aggressive = 1.0;
    double hp_regeneration = 0.0;
    std::vector<engine::Timer*> buff_timers;
    double dying_double_chance = 0.0;
    bool show_rampage_text = false;
    double rampage_timer = 0.0;
    bool start_rampage = false;
    int rampage_interval_scaled = 0;
    int time_to_start_ramage_scaled = 0;
    double max_speed_scale = 1.0;
    int rampage_count = 0;
    double additional_taunt_resistance = 0.0;

    // The special setters: the field and what it changes on the stat block.
    void set_tough(double v);
    void set_aggressive(double v);
    void set_revive(double v);
    void set_split(double v) { split = v; }
    void set_hp_regeneration(double v);

    void init_and_start() override;
    std::string character_name() const override;
    void die() override;
    void remove_attach(bool cure = false) override;
    void process_enabled(bool p) override;
    void recycle() override;

    bool elite_boss() const { return is_boss() && elite; }
    // Pays the kill rewards: loot (twice on a lucky roll), stolen gold back, records, codex, and
    // the kill signal.
    void on_dying();
    // One rampage step (the clock calls it; exposed for the split copies' catch-up and tests).
    void rampage_step();

protected:
    void enter_tree() override;
    void process(double delta) override;
    void setup_size() override;
    void hp_to(double ratio) override;
    void before_free() override;
    double get_taunt_resistance() const override { return taunt_resistance + additional_taunt_resistance; }
    void cannot_revive() override {
        revive = 0.0;
        split = 0.0;
    }

private:
    void apply_specials();
    void start_timed_special(const std::string& key, double v);
    void apply_special_effect(const std::string& key, double scale);
    void dying_path();
    void pop_text(std::string_view key, double size = 2.0);
    engine::Task split_sequence();
    engine::Task revive_sequence();
    void loot();

    bool entered_ = false;
    // Timers of earlier lives, stopped and unconnected, for the timed specials of the next.
    std::vector<engine::Timer*> spare_timers_;
};

}  // namespace game
