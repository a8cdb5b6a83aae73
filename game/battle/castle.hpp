#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/scene/node2d.hpp"
#include "game/combat/hitable.hpp"

namespace game {

class WishPool;
class Mob;

// The castle: the wall with its hero places. When it enters the tree it registers itself with
// the hub, which reads its edges and heroes for the fighters' bounds and the reward screens.
class SeekRange;
class HitRange;

class Castle : public Hitable {
public:
    Castle();

    // The town's wish pool; none for a castle without one (the ascension cut-scene's).
    engine::Weak<WishPool> wish_pool;

    // The global x of the wall's two hit points.
    virtual float left_edge() const;
    virtual float right_edge() const;
    // The character keys of the heroes on the castle's spots; none until heroes are placed.
    virtual std::vector<std::string> hero_keys() const { return {}; }

    // The shared target search of a side ("player" or "enemy"), handed to every fighter of that
    // side; covers the whole field for a castle standing at the field's origin.
    SeekRange* seek_range(std::string_view side) const;

    // Where the two hit points lie, in the castle's own coordinates.
    float left_hit_x = 0.0f;
    float right_hit_x = 0.0f;

    // The castle's own hit area: what a monster that goes for the castle locks on at its start.
    engine::Weak<HitRange> hurt_area;

    // Armour pips: each absorbs one whole hit.
    int armor = 0;
    virtual void add_armor(int v) { armor += v; }
    // Puts a summoned minion on the field, beside the castle for the player's side and at the
    // monster spot for the enemy's, in the side's group and with the side's seek area.
    virtual Mob* add_mob(std::unique_ptr<Mob> mob, std::string_view side);

    // The castle's running effects (burns and curses of enemy hits, the castle effects of casts).
    engine::Node2D& attach_holder() const { return *attach_holder_; }
    engine::Node* effect_holder() override { return attach_holder_; }

private:
    engine::Node2D* attach_holder_ = nullptr;
    SeekRange* player_seek_ = nullptr;
    SeekRange* enemy_seek_ = nullptr;
};

}  // namespace game
