#pragma once
#include <string_view>

namespace game {

class Skill;
class Status;

// The read-only view of whatever strikes a fighter: a bullet, or a fighter sending a reflected
// hit. Bullets implement it; Character implements it for reflection.
class HitSource {
public:
    virtual ~HitSource() = default;
    // The attacking stat block (the bullet's or its owner's); none once it is gone.
    virtual Status* source_status() const = 0;
    // The side text of the attacker.
    virtual std::string_view source_type() const = 0;
    // The casting skill, or none.
    virtual const Skill* source_skill() const { return nullptr; }
    // Chance of a deadly gift (HP to 0, no revive) on a non-boss.
    virtual double fatal_and_cannot_revive() const { return 0.0; }
    // Chance of instant death on a boss.
    virtual double instant_death_boss() const { return 0.0; }
    // The area's own instant-death chance; 0 means the attacking status's applies.
    virtual double instant_death() const { return 0.0; }
    // Set on a reflected hit: it is never reflected again.
    virtual bool reflected() const { return false; }
};

}  // namespace game
