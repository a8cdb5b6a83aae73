#pragma once
#include <vector>

#include "game/combat/elements.hpp"
#include "game/skills/buff.hpp"

namespace game {

class Character;

// A status effect on a fighter: the enemy effects a hit or a debuff starts, the monsters' own
// specials, and the burns and curses on the castle. Its changes are kept here, each neutral
// until the row's key sets it, so the take-back undoes exactly them.
class AttachEffect : public Buff {
public:
    AttachEffect() : Buff("AttachEffect") {}

    engine::Weak<Hitable> enemy;
    double skill_damage = 1.0;  // the hit's damage that the effect's ticks scale

    // The changes it makes.
    double move_speed_scale = 0.0;  // added
    double speed_diff = 0.0;        // pixels per second, added to the push
    double attack_speed = 1.0;      // multiplied
    double damage_taken = 1.0;      // multiplied
    double damage_scale = 0.0;      // tick damage factor
    double percent_damage = 0.0;    // tick share of hit points
    double double_chance = 0.0;     // added
    bool freezed = false;
    bool paralyzed = false;
    bool stun = false;
    int curse = 0;  // added
    bool invincible = false;
    double miss_chance = 0.0;  // added
    bool ignore_armor = false;
    std::vector<Elements::E> elements{Elements::E::Normal};

    void init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double scale = 1.0) override;
    void setup_boost() override;
    void reuse() override;
    void recycle() override;
    bool holds(Hold flag) const override;

    // The slowing factor of "time_control" on attack speed; never below this, so that its
    // take-back can divide by it.
    static constexpr double MIN_SPEED_FACTOR = 0.01;
    static constexpr double MIN_DAMAGE_TAKEN = 0.01;

protected:
    void free_others() override;
    void on_interval_timer_timeout() override;

private:
    void clear_changes();

    bool resistance_added_ = false;
    bool hid_ = false;
    bool tinted_ = false;
    bool icon_shown_ = false;
};

}  // namespace game
