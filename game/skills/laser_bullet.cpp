/*
 * Drives a beam from aiming to its end. start aims once at the target, measures the way to the
 * edge of the field and launches shoot_laser, which plays the wind-up and then runs the pulses in
 * turn. The coroutines and recycle share shoot_timer_ and fade_, and recycle stops both. After a
 * wait, the coroutines check that the bullet still exists before they touch it again.
 */
#include "game/skills/laser_bullet.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr float kNearlyZero = 0.01f;

// Keeps the sign while making the value fit to divide by: 0.003 becomes 0.01 and -0.003 becomes
// -0.01.
float away_from_zero(float v) { return std::fabs(v) < kNearlyZero ? (v < 0.0f ? -kNearlyZero : kNearlyZero) : v; }

}  // namespace

LaserBullet::LaserBullet(std::string name) : Bullet(std::move(name)) {
    shoot_timer_ = make_child<engine::Timer>("ShootTimer");
    shoot_timer_->set_one_shot(true);
}

// Looked up by name on each call; null when the child is missing or is no Node2D, so callers check
// it.
engine::Node2D* LaserBullet::beam() const { return dynamic_cast<engine::Node2D*>(find_child("Laser")); }

engine::AnimatedSprite2D* LaserBullet::root_sprite() const {
    engine::Node2D* b = beam();
    return b ? dynamic_cast<engine::AnimatedSprite2D*>(b->find_child("Root")) : nullptr;
}

// The body sprite bears the same name as the beam node that holds it, so the search must start
// from the beam.
engine::AnimatedSprite2D* LaserBullet::body_sprite() const {
    engine::Node2D* b = beam();
    return b ? dynamic_cast<engine::AnimatedSprite2D*>(b->find_child("Laser")) : nullptr;
}

float LaserBullet::distance_to_edge(engine::Vec2 from, engine::Vec2 direction, float left, float right) {
    const float top = 0.0f;
    const float bottom = Global::GAME_SIZE.y;
    const float diagonal = engine::Vec2{right - left, bottom - top}.length();
    engine::Vec2 d = direction.normalized();
    d = {away_from_zero(d.x), away_from_zero(d.y)};
    // One diagonal of the box is far enough to reach an edge from any point inside it; the far
    // point is then cut back to the box.
    const engine::Vec2 far = from + d * diagonal;
    const float lo = std::min(left, right), hi = std::max(left, right);
    float x = std::clamp(far.x, lo, hi);
    // Follows the ray to the cut x. From (100, 100) along (1, 0) with right at 1000, d is (1,
    // 0.01), so y becomes 109 and the distance is about 900.
    float y = from.y + (x - from.x) / d.x * d.y;
    if (y < top || y > bottom) {
        // The ray leaves through the top or bottom first, so y is cut instead. From (100, 100)
        // along (0, 1), y becomes 576 and x about 104.8, a distance of about 476.
        y = std::clamp(far.y, top, bottom);
        x = from.x + (y - from.y) / d.y * d.x;
    }
    return from.distance_to({x, y});
}

void LaserBullet::recycle() {
    // The fade's callbacks hold a raw pointer to the beam, so the tween is killed before the base
    // recycles the bullet.
    if (fade_) fade_->kill();
    fade_.reset();
    shoot_timer_->stop();
    Bullet::recycle();
}

void LaserBullet::start() {
    Bullet::start();
    free_count = -1;
    if (engine::Node2D* b = beam()) b->set_visible(!has_services() || static_cast<bool>(svc().global.show_projectiles));
    HitRange* t = target.get();
    // With nothing to aim at, the beam ends without a wind-up or a pulse.
    if (!t) {
        end_later();
        return;
    }
    const Hitable* owner = t->owner();
    // A castle is met with a beam straight to the left. Otherwise the owner's position counts,
    // with the range's own position as the fallback.
    if (t->castle) direction = {-1.0f, 0.0f};
    else direction = (owner ? owner->real_global_position() : t->global_position()) - global_position();
    set_rotation(direction.angle());
    float left = has_services() ? svc().global.left_most() : 0.0f;
    float right = has_services() ? svc().global.right_most() : 0.0f;
    // Without a castle the hub knows no bounds; the game area stands in for them.
    if (right <= left) {
        left = 0.0f;
        right = Global::GAME_SIZE.x;
    }
    // The extra length carries the beam past the edge: a distance of 476 gives 496.
    length_ = distance_to_edge(global_position(), direction, left, right) + EXTRA_LENGTH;
    engine::start(this, shoot_laser());
}

engine::Task LaserBullet::shoot_laser() {
    const engine::Weak<LaserBullet> me(this);
    // Off during the wind-up; pulse also reads this flag to tell its first run from the later
    // ones.
    set_working(false);
    engine::AnimatedSprite2D* root = root_sprite();
    if (engine::AnimatedSprite2D* body = body_sprite()) {
        const engine::Rect2 frame = body->sprite_frames() && body->sprite_frames()->find("shoot") &&
                                            !body->sprite_frames()->find("shoot")->frames.empty()
                                        ? body->sprite_frames()->find("shoot")->frames.front().region
                                        : engine::Rect2{};
        // Stretches the first frame over the length left after the body's offset: length 500,
        // offset 20 and a frame 48 wide give a scale of 10. A width of 0 is skipped, as it would
        // divide by zero.
        if (frame.size.x > 0.0f) body->set_scale({(length_ - body->position().x) / frame.size.x, body->scale().y});
        Util::play_frames(body, "shoot", shoot_time);
    }
    // The root's animation sets the end of the wind-up; without one the timer does.
    if (root && root->sprite_frames() && root->sprite_frames()->find("shoot")) {
        Util::play_frames(root, "shoot", shoot_time);
        co_await root->animation_finished;
    } else {
        co_await Util::wait_for(shoot_timer_, shoot_time);
    }
    // With an attack_amount of 0 the beam winds up and ends without a pulse.
    for (int i = 0; i < attack_amount; ++i) {
        if (!me.get()) co_return;
        bool stop = false;
        co_await pulse(stop);
        if (stop || !me.get()) co_return;
    }
    if (LaserBullet* b = me.get(); b && !b->ending()) b->end_later();
}

engine::Task LaserBullet::pulse(bool& stop) {
    const engine::Weak<LaserBullet> me(this);
    // A pulse waits twice for w, a third of shoot_time in total: 0.9 gives w = 0.15 and a pulse of
    // 0.3.
    const double w = shoot_time / 6.0;
    if (!is_inside_tree()) {
        log::warning(std::string(NOT_IN_TREE));
        end_later();
        stop = true;
        co_return;
    }
    if (engine::Node2D* b = beam()) {
        // Ends the previous pulse's fade, so that two tweens never drive the same alpha.
        if (fade_) fade_->kill();
        fade_ = engine::create_tween(this);
        fade_->tween_method<float>([b](float a) { b->set_modulate({1.0f, 1.0f, 1.0f, a}); }, 0.5f, 1.0f,
                                   wait_time());
        fade_->tween_method<float>([b](float a) { b->set_modulate({1.0f, 1.0f, 1.0f, a}); }, 1.0f, 0.5f,
                                   wait_time());
    }
    // Must be read before working is switched on, or no pulse would count as the first.
    const bool first = !working();
    set_working(true);
    co_await Util::wait_for(shoot_timer_, w);
    // The bullet may have been destroyed or told to end during the wait; stop tells shoot_laser to
    // run no further pulse.
    if (!me.get() || ending()) {
        stop = true;
        co_return;
    }
    // Left out on the first pulse, which has only just switched working on; later pulses find it
    // on already and strike explicitly.
    if (!first) hit_all_in_area();
    if (HitArea* area = hit_area()) {
        const std::shared_ptr<engine::Shape2D>& shape = area->shape();
        // Keeps the height of an existing rectangle; any other shape, or none, gives a half height
        // of 8.
        const float half_height = shape && shape->kind() == engine::ShapeKind::Rectangle ? shape->half_extents().y : 8.0f;
        area->set_shape(engine::Shape2D::rectangle({length_ / 2.0f, half_height}));
        // A rectangle is centred on its position, so it is moved by half its length: length 500
        // gives a centre at x = 250 and covers 0 to 500.
        area->set_position({length_ / 2.0f, area->position().y});
    }
    for (engine::AnimatedSprite2D* s : {root_sprite(), body_sprite()}) {
        if (!s || !s->sprite_frames() || !s->sprite_frames()->find("shoot")) continue;
        Util::play_frames(s, "shoot", w, s->frame_count() / 2);
    }
    co_await Util::wait_for(shoot_timer_, w);
    if (!me.get() || ending()) stop = true;
}

}  // namespace game
