#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/render/draw_list.hpp"
#include "game/core/self_recycle.hpp"
#include "game/skills/effects.hpp"

namespace engine {
class Timer;
}

namespace game {

class Hitable;
class Status;

// One running status effect on one target: a row of the effects table with a strength and a
// caster. Pooled; while it runs it is a child of the target's effect holder. It makes its changes
// when it starts and takes back exactly its own changes when it ends, whatever the order in which
// the effects on a target end.
//
// The kinds give the changes (setup_boost), their take-back (reuse), the visuals (free_others)
// and the ticks (on_interval_timer_timeout).
class Buff : public SelfRecycle {
public:
    static constexpr std::string_view GROUP = "buff";

    explicit Buff(std::string name = "Buff");
    ~Buff() override;

    engine::Weak<Status> status;  // the caster's stat block
    const Effects::Row* configs = nullptr;
    std::string type;  // the effect key
    engine::Weak<Hitable> target;
    engine::Weak<engine::Node> attach_spot;   // the target's effect holder
    engine::Weak<engine::Node> attach_scene;  // the scene shown on the target, when one is
    bool stackable = false;
    bool positive = true;
    bool removable = false;
    double scale = 1.0;
    double origin_scale = 1.0;
    bool freed = false;
    double wait_time = 0.1;
    // Factor on the duration (the control effects' resistance and the side's control bonus).
    double duration_scale = 1.0;
    // Factor on the whole ending timer, set by the caster's skill ("longer_buff").
    double timer_scale = 1.0;

    // A buff from the pool under `pool_key`, already placed under the target's effect holder;
    // none (and a warning) when the pool gives none or the target keeps no effects.
    template <class T>
    static T* take(std::string_view pool_key, Hitable& target) {
        return dynamic_cast<T*>(take_node(pool_key, target));
    }

    // Starts the effect of row c under key with caster block s on target t at strength scale.
    // The kinds run this base start, then their own; a buff that ends at once (strength or
    // duration 0) is back in its pool when init returns.
    virtual void init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double scale = 1.0);
    // The changes, made anew; the base works out the duration.
    virtual void setup_boost();
    // Takes back the changes; safe to call on a buff that made none.
    virtual void reuse() {}
    // (Re)starts the ending timer from the full duration; ends the buff at once when it has none.
    void start_timer();
    bool should_not_start() const;
    // Ends the effect now (cures, deaths, clears): the changes are taken back, the visuals
    // removed and the buff goes back to its pool.
    void recycle_self() override;
    void recycle() override;

    engine::Timer& free_timer() const { return *free_timer_; }
    // The tick timer; running only for rows with an interval.
    engine::Timer& interval_timer() const { return *interval_timer_; }

    // The flags that several effects may hold on one target at once: each stays on while any
    // running effect holds it, so the first effect to end does not lift the others' hold.
    enum class Hold { Freezed, Paralyzed, Stun, Invincible };
    virtual bool holds(Hold /*flag*/) const { return false; }

protected:
    // Whether another running effect under the same holder holds the flag.
    bool others_hold(Hold flag) const;
    // Takes away the visuals and returns the buff to its pool.
    virtual void free_others();
    virtual void on_interval_timer_timeout() {}
    // The scene of the row from its pool; none for a row without one or while `less_effect` is on.
    std::unique_ptr<engine::Node> take_attach_scene() const;
    // Returns the shown scene to its pool under the effect key.
    void return_attach_scene();
    // The row's icon texture; 0 for a row without one.
    engine::TextureId icon_texture() const;

private:
    static Buff* take_node(std::string_view pool_key, Hitable& target);
    void on_free_timer_timeout();
    void end();

    engine::Timer* free_timer_ = nullptr;
    engine::Timer* interval_timer_ = nullptr;
};

}  // namespace game
