#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "game/core/self_recycle.hpp"
#include "game/skills/effects.hpp"

namespace game {

class Hitable;
class Status;

// One running status effect on one target: a row of the effects table with a strength and a
// caster. Pooled; while it runs it is a child of the target's effect holder.
//
// This is the start that casts and bullets rely on: binding the effect to its target. The timing,
// the changes each kind makes and their take-back belong to the kinds.
class Buff : public SelfRecycle {
public:
    explicit Buff(std::string name = "Buff");

    engine::Weak<Status> status;  // the caster's stat block
    const Effects::Row* configs = nullptr;
    std::string type;  // the effect key
    engine::Weak<Hitable> target;
    double scale = 1.0;
    double origin_scale = 1.0;
    bool freed = false;
    // Factor on the whole ending timer, set by the caster's skill ("longer_buff").
    double timer_scale = 1.0;

    // A buff from the pool under `pool_key`, already placed under the target's effect holder;
    // none when the pool gives none or the target keeps no effects.
    template <class T>
    static T* take(std::string_view pool_key, Hitable& target) {
        return dynamic_cast<T*>(take_node(pool_key, target));
    }

    // Starts the effect of row c under key with caster block s on target t at strength scale.
    virtual void init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double scale = 1.0);

    void recycle() override;

private:
    static Buff* take_node(std::string_view pool_key, Hitable& target);
};

}  // namespace game
