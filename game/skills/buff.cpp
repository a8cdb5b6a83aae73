/*
 * Carries a status effect from its pool to a target and back. take_node() puts a buff under the
 * target's effect holder, init() fills it from its table row, setup_boost() sets the duration and
 * start_timer() arms the ending. The timeout and recycle_self() both lead to end(), which undoes
 * the changes, removes the visuals and returns the buff. The freed flag makes sure that this
 * happens once per use.
 */
#include "game/skills/buff.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/time/timer.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/attach_scenes.hpp"
#include "game/skills/boost_effect.hpp"
#include "game/skills/castle_effect.hpp"

namespace game {
namespace {

// The owners of the effect nodes give their pools a scene the first time one is needed.
void give_scenes(Pool& pool) {
    pool.set_scene(Pool::ATTACH_EFFECT, [] { return std::make_unique<AttachEffect>(); });
    pool.set_scene(Pool::BOOST_EFFECT, [] { return std::make_unique<BoostEffect>(); });
    pool.set_scene(Pool::CASTLE_EFFECT, [] { return std::make_unique<CastleEffect>(); });
}

}  // namespace

Buff::Buff(std::string name) : SelfRecycle() {
    set_name(std::move(name));
    add_to_group(std::string(GROUP));
    free_timer_ = make_child<engine::Timer>("FreeTimer");
    free_timer_->set_one_shot(true);
    interval_timer_ = make_child<engine::Timer>("IntervalTimer");
    interval_timer_->set_one_shot(false);
    // The timers die with the buff, so the links outlive every use of it.
    free_timer_->timeout.connect([this] { on_free_timer_timeout(); });
    interval_timer_->timeout.connect([this] { on_interval_timer_timeout(); });
}

Buff::~Buff() = default;

Buff* Buff::take_node(std::string_view pool_key, Hitable& target) {
    Pool& pool = svc().pool;
    give_scenes(pool);
    // Checked before the pool is asked, so there is no node to give back when the target keeps no
    // effects.
    engine::Node* holder = target.effect_holder();
    if (!holder) {
        log::warning(target.name() + " keeps no status effects; " + std::string(pool_key) + " not started");
        return nullptr;
    }
    std::unique_ptr<engine::Node> node = pool.create(pool_key);
    if (!node) return nullptr;
    auto* buff = dynamic_cast<Buff*>(node.get());
    if (!buff) {
        pool.recycle(pool_key, std::move(node));
        return nullptr;
    }
    buff->can_recycle = true;
    buff->recycle_key = std::string(pool_key);
    // From here the holder owns the buff, and the returned pointer is only borrowed.
    holder->add_child(std::move(node));
    return buff;
}

void Buff::init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double strength) {
    // Opens a new use: recycle() leaves the flag set, and start_timer() does nothing while it is.
    freed = false;
    status = s;
    type = std::string(key);
    // Only the address is kept, so the row must outlive this use.
    configs = &c;
    target = &t;
    attach_spot = t.effect_holder();
    scale = origin_scale = strength;
    positive = c.buff;
    // The group is updated in both directions below, because a pooled buff may still be a member
    // from an earlier row.
    removable = c.is_removable();
    stackable = c.stackable;
    // A cure takes away the removable effects only.
    if (removable) add_to_group(std::string(Character::REMOVABLE_GROUP));
    else remove_from_group(std::string(Character::REMOVABLE_GROUP));
    // Registered under the effect key, the same key that takes and returns the scene later.
    if (!c.attach_scene.empty() && has_services())
        AttachScenes::register_pool(svc().pool, key, c.attach_scene, c.pool);
    // Only the ticks start here. The ending timer is left to the kinds, which must run
    // setup_boost() first.
    if (c.interval && *c.interval > 0.0) interval_timer_->start(*c.interval);
}

void Buff::setup_boost() {
    duration_scale = 1.0;
    wait_time = configs ? configs->length(scale) : 0.1;
}

// Only an exact zero counts, so a very small strength still starts.
bool Buff::should_not_start() const { return scale == 0.0 || duration_scale == 0.0 || wait_time == 0.0; }

void Buff::start_timer() {
    if (freed) return;
    if (should_not_start()) {
        recycle_self();
        return;
    }
    // The flat bonus is added after duration_scale, so resistance does not shrink it, but
    // timer_scale does multiply it: a wait of 4, a factor of 0.5, a bonus of 1 and a timer factor
    // of 1.5 give (2 + 1) * 1.5 = 4.5 seconds.
    double t = wait_time * duration_scale;
    if (configs && configs->can_extend() && has_services()) t += svc().all_boosts.buff_duration_boost();
    free_timer_->start(t * timer_scale);
}

void Buff::on_free_timer_timeout() { end(); }

void Buff::recycle_self() {
    timer_scale = 1.0;
    end();
}

void Buff::end() {
    if (freed) return;
    // Set first, so that a call coming back here during the take-back returns at once.
    freed = true;
    free_timer_->stop();
    interval_timer_->stop();
    // Comes before free_others(), because recycle() clears the links and factors the take-back
    // needs.
    reuse();
    // The pool may free the buff at once: nothing of it is touched afterwards.
    free_others();
}

void Buff::free_others() {
    // Only drops the link; a kind that shows a scene has to return it before calling this.
    attach_scene.reset();
    // The class name matters: Buff's own override would call end(), which returns at once with
    // freed set, and the buff would not reach its pool.
    SelfRecycle::recycle_self();
}

std::unique_ptr<engine::Node> Buff::take_attach_scene() const {
    if (!configs || configs->attach_scene.empty() || !has_services()) return nullptr;
    if (static_cast<bool>(svc().global.less_effect)) return nullptr;
    return svc().pool.create(type);
}

void Buff::return_attach_scene() {
    engine::Node* scene = attach_scene.get();
    // Cleared before the scene is handed over, so a second call finds nothing to return.
    attach_scene.reset();
    if (scene && has_services()) svc().pool.recycle(type, scene);
}

engine::TextureId Buff::icon_texture() const {
    if (!configs || configs->icon.empty()) return 0;
    return engine::textures().load("art/buffs/" + std::string(configs->icon) + ".png");
}

void Buff::recycle() {
    free_timer_->stop();
    interval_timer_->stop();
    status.reset();
    configs = nullptr;
    target.reset();
    attach_spot.reset();
    attach_scene.reset();
    scale = origin_scale = 1.0;
    duration_scale = 1.0;
    wait_time = 0.1;
    timer_scale = 1.0;
    // An idle buff counts as ended: end() does nothing on it, and the searches through a holder
    // pass over it.
    freed = true;
}

}  // namespace game

namespace game {

bool Buff::others_hold(Hold flag) const {
    const engine::Node* holder = attach_spot.get();
    if (!holder) return false;
    for (const auto& child : holder->children()) {
        const auto* other = dynamic_cast<const Buff*>(child.get());
        // When the first of two stuns ends, the second still answers true here, so the flag stays
        // on until that one ends as well.
        if (other && other != this && !other->freed && other->holds(flag)) return true;
    }
    return false;
}

}  // namespace game
