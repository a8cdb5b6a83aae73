#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "game/combat/character_range.hpp"

namespace game {

class Hitable;

// The body of a fighter or of the castle: what enemy areas see as a target (the only kind of area
// that counts as one), and the fighter's own melee detector. It sits on its side's layer and
// scans the other side.
class HitRange : public CharacterRange {
public:
    explicit HitRange(std::string name = "HitRange");

    // Set on the castle's body: distances to it are horizontal (the wall is a vertical line).
    bool castle = false;

    // What the body belongs to: its parent when that is a hit target.
    Hitable* owner() const;

    // Where an attacker standing at `from` aims: on the castle, the x of its shape at from's
    // height; on a fighter, the centre of its sprite.
    engine::Vec2 real_global_position(engine::Vec2 from) const;

    // An enemy body touched this one.
    engine::Signal<HitRange*> attack_enemy;

    CollisionUse collision_type() const override { return CollisionUse::Both; }

protected:
    void new_enemy_entered(HitRange* area) override { attack_enemy.emit(area); }
};

// Whether an area counts as an enemy body.
inline bool is_hit_range(const engine::Node* n) { return dynamic_cast<const HitRange*>(n) != nullptr; }

}  // namespace game
