/*
 * Places a bullet straight on each chosen enemy, with a short wait after each one. The work runs
 * in a coroutine that holds the skill and its targets weakly, because either may vanish during a
 * wait.
 */
#include "game/skills/to_target_skill.hpp"

#include "engine/util/random.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/util.hpp"
#include "game/skills/bullet.hpp"

namespace game {

void ToTargetSkill::do_shoot() { engine::start(this, to_target_wave()); }

engine::Task ToTargetSkill::to_target_wave() {
    const engine::Weak<ToTargetSkill> me(this);
    const int n = only_one() ? 1 : projectile_count();
    const std::vector<HitRange*> list = enemies(n);
    if (list.empty()) co_return;
    const std::vector<engine::Weak<HitRange>> targets(list.begin(), list.end());
    for (int i = 0; i < n; ++i) {
        // Each round resumes after a wait, so the skill is checked before its members are touched.
        if (!me.get()) co_return;
        HitRange* t = targets[static_cast<std::size_t>(i) % targets.size()].get();
        // A vanished target ends the wave: the rest of the list is as stale.
        if (!t || !t->is_inside_tree()) co_return;
        Bullet* b = add_bullet();
        if (!b) co_return;
        b->target = t;
        const Hitable* owner = t->owner();
        engine::Vec2 at = owner ? owner->real_global_position() : t->global_position();
        // A castle target keeps its x but takes a random y within 100 of the skill's own: 200 to
        // 400 for a skill at 300.
        if (owner && owner->castle)
            at.y = global_position().y +
                   static_cast<float>(engine::global_random().randf_range(-CASTLE_SPREAD, CASTLE_SPREAD));
        b->set_global_position(at);
        config_bullet(*b);
        b->start();
        co_await Util::wait_for(timer(), WAIT);
    }
}

}  // namespace game
