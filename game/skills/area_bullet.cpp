/*
 * Runs an area strike from its start to its end. For an exploding area, activate plays the
 * animation and on_animation_finished counts it off, then either explode_again waits and activates
 * once more or end_later closes it. A holding area stays out of that loop. The coroutines keep
 * weak references and check them after each wait, because the area may be gone or out of the tree
 * by then.
 */
#include "game/skills/area_bullet.hpp"

#include <cmath>

#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// has_services() comes first because svc() aborts without a set; projectiles are then shown.
bool show_projectiles() { return !has_services() || static_cast<bool>(svc().global.show_projectiles); }

bool has_animation(const engine::AnimatedSprite2D* s, std::string_view name) {
    return s && s->sprite_frames() && s->sprite_frames()->find(name) && s->sprite_frames()->find(name)->frames.size() > 0;
}

}  // namespace

AreaBullet::AreaBullet(std::string name) : Bullet(std::move(name)) {
    active_timer_ = make_child<engine::Timer>("ActiveTimer");
    active_timer_->set_one_shot(true);
    set_process(false);
}

engine::AnimatedSprite2D* AreaBullet::sprite() const {
    return dynamic_cast<engine::AnimatedSprite2D*>(find_child("Bullet"));
}

void AreaBullet::ready() {
    Bullet::ready();
    link_sprite();
}

void AreaBullet::link_sprite() {
    engine::AnimatedSprite2D* s = sprite();
    // A second connection to the same sprite would take two off active_count for each explosion.
    if (!s || s == linked_) return;
    linked_ = s;
    // Not bound to the node's identity: a pooled area keeps hearing its sprite after reuse.
    s->animation_finished.connect([this] { on_animation_finished(); });
}

void AreaBullet::start() {
    link_sprite();
    if (engine::AnimatedSprite2D* s = sprite()) s->set_visible(show_projectiles());
    set_working(true);
    set_free_time(-1.0);
    free_count = -1;
    pierce_nerf_ignore = true;
    // A boost of 1.7 gives 2.7, cut to 2 explosions.
    if (const Skill* s = skill.get()) active_count = static_cast<int>(std::trunc(1.0 + s->skill_boost_f("explode_again")));
    activate(true);
    set_process(moving);
}

void AreaBullet::process(double delta) {
    if (!moving) return;
    // Normalising keeps the length of direction out of the speed: 100 for 0.5 seconds moves 50
    // units.
    set_position(position() + direction.normalized() * static_cast<float>(speed * delta));
    set_rotation(direction.angle());
}

void AreaBullet::activate(bool first) {
    engine::AnimatedSprite2D* s = sprite();
    if (s) s->set_visible(show_projectiles());
    if (!free_on_animation_over) {
        Util::play_frames(s, ANIME_2);
        return;
    }
    if (!first) hit_all_in_area();
    // Asked after the strike, so an area that is ending starts neither the timer nor the
    // animation.
    if (ending()) return;
    active_timer_->start(wait_time());
    if (has_animation(s, ANIME)) {
        Util::play_frames(s, ANIME);
    } else {
        // A scene without its explosion art still ends, one frame after it went off.
        engine::start(this, end_without_animation());
    }
}

engine::Task AreaBullet::end_without_animation() {
    const engine::Weak<AreaBullet> me(this);
    co_await engine::next_frame();
    if (AreaBullet* b = me.get(); b && b->is_inside_tree()) b->on_animation_finished();
}

void AreaBullet::on_animation_finished() {
    if (!free_on_animation_over || ending()) return;
    // With a count of 2, the first end leaves 1 and leads to another explosion; the second leaves
    // 0 and ends the area.
    --active_count;
    if (active_count > 0) {
        // Hidden during the pause; activate applies the visibility setting again.
        if (engine::AnimatedSprite2D* s = sprite()) s->set_visible(false);
        engine::start(this, explode_again());
    } else {
        end_later();
    }
}

engine::Task AreaBullet::explode_again() {
    const engine::Weak<AreaBullet> me(this);
    co_await Util::wait_for(active_timer_, ACTIVE_INTERVAL);
    AreaBullet* b = me.get();
    if (!b || !b->is_inside_tree() || b->ending()) co_return;
    b->activate(false);
}

}  // namespace game
