#pragma once
#include "game/skills/skill.hpp"

namespace game {

// The monsters' disruption, always aimed at the player's side: it empties the heroes' mana and
// ammo, cancels the player's bullets, kills the player's minions and nets or stuns the player's
// fighters, by the traits it holds.
class DebuffSkill : public Skill {
protected:
    void do_shoot() override;

private:
    // The effect `key` on every player fighter still standing, at the skill's value of it.
    void control_all(std::string_view key);
};

}  // namespace game
