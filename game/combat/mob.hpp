#pragma once
#include <string>
#include <vector>

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/skills/skill_boosts.hpp"

namespace engine {
class Timer;
}

namespace game {

// A summoned minion: a fighter with a life timer, its kind's damage and HP factors and the
// traits handed down by its summoner's skill. Made by Mobs::create; belongs to the node group
// "mob", by which debuffs and the field's clearing find it.
class Mob : public Character {
public:
    static constexpr std::string_view GROUP = "mob";

    explicit Mob(std::string name = "Mob");

    bool to_target = false;
    std::vector<int> skill_elements;
    double range_scale = 1.0;
    double mob_damage_scale = 1.0;
    double mob_hp_scale = 1.0;

    // t = 0: the minion stays until killed or cleared; otherwise it dies after t seconds.
    void start(double t);
    // Its skills take boosts as their trait table, in place of what they had, and refresh.
    void set_boosts(const TraitLevels& boosts);
    void recycle() override;

    engine::Timer& free_timer() const { return *free_timer_; }

private:
    void on_free_timer_timeout();

    engine::Timer* free_timer_ = nullptr;
};

}  // namespace game
