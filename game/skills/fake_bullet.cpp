/*
 * Flies a thrown object along an arc with two parallel tweens, one for x and one for the progress
 * that sets y, and reports the landing through a signal. move() gets the landing point and the
 * flight time from aim(), keeps the point inside the field and starts the tweens; when both are
 * done, land() emits the signal and gives the object back. Place the object before calling move(),
 * which starts from wherever it is, and connect to explode for each throw, because recycle() drops
 * all handlers.
 */
#include "game/skills/fake_bullet.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/canvas_item.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace game {

FakeBullet::FakeBullet(std::string name) : SelfRecycle() { set_name(std::move(name)); }

void FakeBullet::ready() {
    // Without any child there is no sprite to show, so a plain dot is drawn instead.
    if (child_count() == 0) {
        draw_dot = true;
        queue_redraw();
    }
    sprite_ = dynamic_cast<engine::CanvasItem*>(find_child("Sprite"));
    shadow_ = dynamic_cast<engine::CanvasItem*>(find_child("Oval"));
    if (auto* s = dynamic_cast<engine::Node2D*>(shadow_)) shadow_origin_ = s->position();
    set_physics_process(true);
}

void FakeBullet::draw() {
    if (draw_dot) draw_circle({}, DOT_RADIUS, engine::colors::kWhite);
}

void FakeBullet::physics_process(double delta) {
    if (rotate == 0.0) return;
    if (auto* s = dynamic_cast<engine::Node2D*>(sprite_))
        s->set_rotation(s->rotation() + static_cast<float>(rotate * 2.0 * std::numbers::pi * delta));
}

void FakeBullet::start() {
    if (!has_services()) return;
    svc().global.hide_bullet(sprite_);
    svc().global.hide_bullet(shadow_);
}

// From x 0 to an enemy at 200, with throw speed 300 and facing speed 100, the gap is 200, so the
// flight takes 1 second and lands at 300. With throw speed 50 the gap is -50 and the time
// negative, so the lead is dropped: 4 seconds, landing at 200.
FakeBullet::Aim FakeBullet::aim(float from_x, float enemy_x, double throw_speed, bool lead, double facing_speed) {
    Aim a{0.0, enemy_x};
    if (throw_speed <= 0.0) return a;  // no speed: it drops where it is aimed at once
    if (lead) {
        const double v = std::min(facing_speed, MAX_LEAD_SPEED);
        double gap = throw_speed - v;
        // Equal speeds would divide by zero below.
        if (std::fabs(gap) < 1e-6) gap = throw_speed;
        a.duration = std::fabs(enemy_x - from_x) / gap;
        if (a.duration > 0.0) a.landing_x = enemy_x + static_cast<float>(v * a.duration);
    }
    if (a.duration <= 0.0) a.duration = std::fabs(enemy_x - from_x) / throw_speed;
    return a;
}

// On level ground at 100 with throw_y 1 the height is the minimum of 30, so halfway the ground
// point is 100 and the object is at 70, higher up because y grows downwards.
std::pair<float, float> FakeBullet::arc(double v, float start_y, float end_y) const {
    const float ground = start_y + (end_y - start_y) * static_cast<float>(v);
    const float height = std::max(MIN_ARC, std::fabs(end_y - start_y)) * static_cast<float>(throw_y);
    return {ground, ground - static_cast<float>(std::sin(v * std::numbers::pi)) * height};
}

void FakeBullet::move(double speed, HitRange* enemy, bool aiming) {
    if (auto* s = dynamic_cast<engine::Node2D*>(sprite_))
        s->set_rotation(rotate == 0.0 ? 0.0f : static_cast<float>(engine::global_random().randf_range(0.0, 2.0 * std::numbers::pi)));
    Hitable* owner = enemy ? enemy->owner() : nullptr;
    if (!enemy) {
        recycle_self();
        return;
    }
    // A range without an owner is aimed at by its own position and gets no lead.
    engine::Vec2 landing = owner ? owner->real_global_position() : enemy->global_position();
    const auto* walker = dynamic_cast<const Character*>(owner);
    const bool lead = aiming && walker && walker->moving();
    const double facing_speed = lead ? walker->facing * walker->current_speed() : 0.0;
    const Aim a = aim(global_position().x, landing.x, speed * speed_scale, lead, facing_speed);
    landing.x = a.landing_x;
    if (has_services()) {
        const float lo = svc().global.left_most() + 10.0f;
        const float hi = svc().global.right_most() - 10.0f;
        // Without a castle the field has no extent to keep the landing in.
        if (lo <= hi) landing.x = std::clamp(landing.x, lo, hi);
    }
    landing.y += static_cast<float>(engine::global_random().randf_range(-5.0, 5.0));
    target = landing;
    if (!is_inside_tree()) {
        log::warning(std::string(NOT_IN_TREE));
        recycle();
        return;
    }
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    const float from_x = position().x;
    const float to_x = from_x + (landing.x - global_position().x);
    const float start_y = position().y;
    const engine::Node* p = parent();
    const auto* holder = dynamic_cast<const engine::Node2D*>(p);
    const float end_y = holder ? holder->to_local(landing).y : landing.y;
    // Each tween writes one coordinate and keeps the other, so the two can run side by side.
    tween_->tween_method<float>([this](float x) { set_position({x, position().y}); }, from_x, to_x, a.duration);
    tween_->tween_method<double>([this, start_y, end_y](double v) { move_y(v, start_y, end_y); }, 0.0, 1.0, a.duration);
    // chain() makes the landing wait for both tweens in spite of the parallel mode.
    tween_->chain().tween_callback([this] { land(); });
}

void FakeBullet::move_y(double v, float start_y, float end_y) {
    const auto [ground, y] = arc(v, start_y, end_y);
    set_position({position().x, y});
    // The shadow is pushed down by the object's height, which keeps it on the ground line.
    if (auto* s = dynamic_cast<engine::Node2D*>(shadow_)) s->set_position({s->position().x, ground - y});
    if (auto* s = dynamic_cast<engine::Node2D*>(sprite_); s && rotate == 0.0)
        s->set_rotation(static_cast<float>(rotate_start + (rotate_end - rotate_start) * v));
}

void FakeBullet::land() {
    // Emitted first, while the position and the handlers are still there; recycle() clears both.
    explode.emit(global_position(), damage_scale, range_scale);
    recycle_self();
}

void FakeBullet::recycle() {
    if (tween_) tween_->kill();
    tween_.reset();
    if (auto* s = dynamic_cast<engine::Node2D*>(shadow_)) s->set_position(shadow_origin_);
    set_position({0.0f, 0.0f});
    // The next thrower connects its own landing handler.
    explode.disconnect_all();
}

}  // namespace game
