/*
 * Runs a shot as a coroutine that adds its bullets one at a time, places each by mode, starts it
 * and waits before the next. The enemy is picked once at the start, while the skill's position is
 * read anew for each bullet. A wave ends early when the skill is gone, the cast is stopped, the
 * battle is over or add_bullet gives none.
 */
#include "game/skills/hit_area_skill.hpp"

#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"

namespace game {
namespace {

// False without services, so a wave then releases nothing.
bool battle_on() { return has_services() && svc().global.in_battle; }

}  // namespace

void HitAreaSkill::do_shoot() { engine::start(this, hit_area_wave()); }

engine::Task HitAreaSkill::hit_area_wave() {
    // The skill can be destroyed while the wave waits, so each round checks this handle before it
    // touches a member.
    const engine::Weak<HitAreaSkill> me(this);
    double wait = WAIT;
    const int n = projectile_count();
    Mode m = mode;
    // Changes the local copy, so the skill's own mode stays as set; point mode ignores the boost.
    if (m == Mode::Line && skill_boost_b("organized_hit")) m = Mode::Circle;
    engine::Vec2 d{1.0f, 0.0f};
    const auto* fighter = dynamic_cast<const Character*>(parent());
    // A Character parent's current enemy is taken even when it is null; current_target serves
    // other parents.
    const engine::Weak<HitRange> enemy(fighter ? fighter->current_enemy.get() : current_target.get());
    {
        // The random direction is drawn at most once a wave, so line bullets that find no enemy to
        // aim at fly the same way.
        const HitRange* e = enemy.get();
        const Hitable* owner = e ? e->owner() : nullptr;
        if (!e || !e->is_inside_tree() || !owner || owner->not_alive())
            d = d.rotated(static_cast<float>(engine::global_random().randf_range(0.0, 2.0 * std::numbers::pi)));
    }
    for (int i = 0; i < n; ++i) {
        if (!me.get() || stop_cast || !battle_on()) co_return;
        Bullet* b = add_bullet();
        if (!b) co_return;
        const engine::Vec2 at = global_position();
        b->set_global_position(at);
        switch (m) {
            case Mode::Point: break;
            case Mode::Circle: {
                wait = RING_WAIT;
                // Bullet 0 points along +x, bullet 3 is turned by 90 degrees, and bullet 12
                // repeats the direction of bullet 0.
                b->direction = engine::Vec2{1.0f, 0.0f}.rotated(static_cast<float>(i * RING_STEP));
                b->set_global_position(at + b->direction * shoot_start);
                break;
            }
            case Mode::Line: {
                if (const HitRange* e = enemy.get(); e && e->is_inside_tree()) {
                    if (e->castle) {
                        // Leftward, with a new turn of up to 0.3 radians drawn for each bullet.
                        d = engine::Vec2{-1.0f, 0.0f}.rotated(
                            static_cast<float>(engine::global_random().randf_range(-1.0, 1.0) * CASTLE_SPREAD));
                    } else if (const Hitable* owner = e->owner()) {
                        // Aimed again for each bullet, so the line follows a moving enemy; once it
                        // leaves the tree, the last direction stays in use.
                        d = at.direction_to(owner->real_global_position());
                    }
                }
                b->direction = d;
                // A line starts much closer in than a ring: a shoot_start of 20 gives an offset of
                // 2.
                b->set_global_position(at + d * (shoot_start / 10.0f));
                break;
            }
        }
        b->start();
        co_await Util::wait_for(timer(), wait);
    }
}

}  // namespace game
