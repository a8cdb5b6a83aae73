#pragma once
#include <map>
#include <string>

#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"

namespace game {

// A monster that is a boss: taller bars whose HP bar shows even when full, the rampage text,
// and a short blink on every hit.
class Boss : public Monster {
public:
    explicit Boss(std::string name = "Boss");

    // Share of the wave's normal monsters summoned before the boss shows (the wave composition
    // reads it).
    double show_time = 1.0;

protected:
    void enter_tree() override;
    void on_hit_tween() override;

private:
    bool blinking_ = false;
    bool boss_entered_ = false;
};

// A boss that switches its element together with its sprite set. The scene gives each set's
// sprite sheet; a set without one keeps the template's.
class ElementBoss : public Boss {
public:
    using Boss::Boss;
    std::map<std::string, engine::TextureId, std::less<>> sheets;
};

}  // namespace game
