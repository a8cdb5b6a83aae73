/*
 * Runs a hole through opening, repeated pulls and closing. start() arms the life timer, launches
 * the pull coroutine and plays the opening tween. When the life timer fires, the loop stops
 * pulling and the timeout plays the closing tween, whose last step ends the bullet. Both tweens
 * write through set_opening, so the running one is killed before the next is made.
 */
#include "game/skills/black_hole_bullet.hpp"

#include "engine/scene/canvas_item.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/log.hpp"
#include "game/core/util.hpp"
#include "game/skills/time_bullet.hpp"

namespace game {

BlackHoleBullet::BlackHoleBullet(std::string name) : Bullet(std::move(name)) {
    active_timer_ = make_child<engine::Timer>("ActiveTimer");
    active_timer_->set_one_shot(true);
}

// Only the sprite is scaled: the hit area keeps its full size while the hole opens and closes.
void BlackHoleBullet::set_opening(double v) {
    opening_ = v;
    // The sheet is drawn at its full size at scale 1, so the hole's scale runs as a share of it.
    if (auto* s = dynamic_cast<engine::Node2D*>(sprite_node())) {
        const auto f = static_cast<float>(v);
        s->set_scale({f, f});
    }
}

void BlackHoleBullet::recycle() {
    // A tween left running would go on resizing the sprite of a pooled bullet.
    if (tween_) tween_->kill();
    tween_.reset();
    active_timer_->stop();
    Bullet::recycle();
    set_opening(1.0);
}

void BlackHoleBullet::start() {
    damage_scale_by_distance_check = FADING;
    // Must come before Bullet::start(), which arms the life timer from this value.
    set_free_time(last);
    set_working(true);
    Bullet::start();
    engine::start(this, pull_loop());
    if (!is_inside_tree()) {
        log::warning(std::string(NOT_IN_TREE));
        end_later();
        return;
    }
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    engine::Tween* t = tween_.get();
    // Applied at once, so the sprite is not drawn at full size before the tween's first step.
    set_opening(0.01);
    t->tween_method<double>([this](double v) { set_opening(v); }, 0.01, 1.0, 1.0)
        .set_trans(engine::TransitionType::Elastic)
        .set_ease(engine::EaseType::Out);
}

engine::Task BlackHoleBullet::pull_loop() {
    // The bullet may be gone when a wait is over, so the link is resolved again after each one.
    const engine::Weak<BlackHoleBullet> me(this);
    for (;;) {
        co_await Util::wait_for(active_timer_, interval);
        BlackHoleBullet* b = me.get();
        if (!b || !b->is_inside_tree() || b->ending()) co_return;
        // The one-shot life timer is stopped once it has fired, so a closing hole pulls no more.
        if (b->life_timer().is_stopped()) co_return;
        b->drag();
    }
}

void BlackHoleBullet::drag() {
    // With many bodies inside, the strikes spread over several frames, so some owners are pulled
    // before they are struck.
    hit_all_in_area();
    if (!hit_area()) return;
    const engine::Vec2 centre = global_position();
    std::vector<engine::Weak<HitRange>> inside(hit_area()->current_enemies().begin(), hit_area()->current_enemies().end());
    for (const auto& w : inside) {
        HitRange* h = w.get();
        Hitable* owner = h ? h->owner() : nullptr;
        if (!owner || owner->dying) continue;
        const engine::Vec2 at = owner->real_global_position();
        // With a power of 10 and a resistance of 0.25, an owner 40 pixels away moves 7.5 pixels;
        // one 4 pixels away moves 3, because move_toward stops at the centre. A resistance of 1
        // gives no pull.
        const engine::Vec2 pull = (at.move_toward(centre, static_cast<float>(drag_power)) - at) *
                                  static_cast<float>(1.0 - owner->knock_back_resistance);
        // The pull is a difference, so it can be measured at the real position and added to the
        // node's own.
        owner->set_global_position(owner->global_position() + pull);
    }
}

void BlackHoleBullet::on_timer_timeout() {
    if (!is_inside_tree()) {
        log::warning(std::string(NOT_IN_TREE));
        end_later();
        return;
    }
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    engine::Tween* t = tween_.get();
    // Starts from the present opening, so a life shorter than the one-second opening closes
    // without a jump.
    t->tween_method<double>([this](double v) { set_opening(v); }, opening_, 0.01, 0.5)
        .set_trans(engine::TransitionType::Bounce)
        .set_ease(engine::EaseType::In);
    // Queued behind the shrinking, so the bullet ends half a second after its life timer fires.
    t->tween_callback([this] { end_later(); });
}

double BlackHoleBullet::extra_scale(const Hitable& enemy) const {
    return TimeBullet::distance_factor(damage_scale_by_distance, enemy.real_global_position().distance_to(global_position()),
                                       damage_scale_by_distance_check);
}

}  // namespace game
