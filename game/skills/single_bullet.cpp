/*
 * Moves a bullet each frame, or holds it on the target it struck. start() turns processing on and
 * recycle() turns it off again, so a pooled bullet stays still between uses. start_attach_attack()
 * switches from flying to sticking; from then on process() follows the target and a repeating
 * timer deals the strikes.
 */
#include "game/skills/single_bullet.hpp"

#include <numbers>

#include "engine/core/message_queue.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"

namespace game {

void SingleBullet::ready() {
    Bullet::ready();
    auto_free = true;
}

void SingleBullet::start() {
    Bullet::start();
    const engine::Weak<SingleBullet> me(this);
    // Deferred, so the bullet may be gone or out of the tree by the time this runs; hence the weak
    // reference and the check.
    engine::call_deferred([me] {
        if (SingleBullet* b = me.get(); b && b->is_inside_tree()) b->set_working(true);
    });
    set_process(true);
    if (const HitRange* t = target.get(); t && t->castle) direction = {-1.0f, 0.0f};
}

void SingleBullet::process(double delta) {
    if (attaching) {
        HitRange* t = target.get();
        // With the target gone nothing is followed; the next attack timer tick finds that out and
        // ends the bullet.
        if (!t) return;
        Hitable* owner = t->owner();
        if (!owner || owner->not_alive()) {
            if (!ending()) end_later();
        } else if (t->hiding()) {
            if (!keep_attaching && !ending()) end_later();
        } else if (!t->castle) {
            set_global_position(owner->real_global_position());
            set_rotation(0.0f);
        }
        return;
    }
    if (homing) {
        if (HitRange* t = target.get()) {
            Hitable* owner = t->owner();
            if (!owner || owner->not_alive()) {
                // The bullet stops homing and flies on in its last direction.
                target.reset();
                homing = false;
            } else if (!t->castle && !t->hiding()) {
                direction = owner->real_global_position() - global_position();
            }
        } else if (type() == "player" && direction.x < 0.0f) {
            direction = -direction;
        }
    }
    if (rotate) set_rotation(direction.angle());
    // Turns become radians: 0.5 turns per second over 0.1 s adds about 0.314.
    set_rotation(rotation() + static_cast<float>(self_rotate * delta * 2.0 * std::numbers::pi));
    set_position(position() + direction.normalized() * static_cast<float>(speed * delta));
    if (type() != "enemy" && !reach_wall) {
        const engine::Vec2 p = position();
        // Only y is held: -15 becomes -10 and 600 becomes 586.
        const float y = std::clamp(p.y, -Y_MARGIN, FIELD_HEIGHT + Y_MARGIN);
        if (y != p.y) set_position({p.x, y});
    }
}

bool SingleBullet::has_target() {
    HitRange* t = target.get();
    const Hitable* owner = t ? t->owner() : nullptr;
    if (owner && !owner->not_alive()) return true;
    if (!ending()) end_later();
    return false;
}

void SingleBullet::start_attach_attack(HitRange* area) {
    target = area;
    // The target is set first because has_target() tests it. A bullet already stuck stops here and
    // gets no second timer.
    if (!has_target() || attaching) return;
    if (auto* sprite = dynamic_cast<engine::AnimatedSprite2D*>(find_child("Bullet"));
        sprite && sprite->sprite_frames() && sprite->sprite_frames()->has_animation("attaching"))
        sprite->play("attaching");
    const engine::Weak<SingleBullet> me(this);
    engine::call_deferred([me] {
        if (SingleBullet* b = me.get()) b->set_working(false);
    });
    attaching = true;
    auto* timer = make_child<engine::Timer>("AttackTimer");
    timer->set_one_shot(false);
    timer->set_process_callback(engine::TimerProcessCallback::Physics);
    timer->timeout.connect([this] { on_attack_timer_timeout(); });
    attack_timer_ = timer;
    timer->start(attach_damage_interval);
}

void SingleBullet::on_attack_timer_timeout() {
    if (!has_target()) return;
    HitRange* t = target.get();
    if (t->hiding() && !keep_attaching) {
        recycle_self();
        return;
    }
    // The strike may end this bullet, so it is checked before the scale changes. With attach_scale
    // 0.5 the strikes use 1, 0.5, 0.25 of the starting scale.
    const engine::Weak<SingleBullet> me(this);
    on_hit_area_hit(t);
    if (SingleBullet* b = me.get()) b->damage_scale *= b->attach_scale;
}

void SingleBullet::recycle_self() {
    set_working(false);
    Bullet::recycle_self();
}

void SingleBullet::recycle() {
    Bullet::recycle();
    set_process(false);
    attaching = false;
    if (engine::Timer* timer = attack_timer_.get()) {
        // Freeing is only queued, so the timer is stopped first to keep it from firing meanwhile.
        timer->stop();
        timer->queue_free();
    }
    attack_timer_.reset();
    set_working(true);
}

}  // namespace game
