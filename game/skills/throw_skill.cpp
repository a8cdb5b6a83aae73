/*
 * Throws pooled objects at enemies one after another and turns each landing into a real bullet.
 * do_shoot() starts a coroutine that picks targets, waits before each throw and connects the
 * object's explode signal to explode_at(), which makes the damaging bullet. The coroutine can
 * outlive the skill or its targets, so it holds both weakly.
 */
#include "game/skills/throw_skill.hpp"

#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/fake_bullet.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {

void ThrowSkill::ready() {
    BaseBulletSkill::ready();
    type = Type::RANDOM;
    register_bullet(Bullets::FAKE_BULLET, 50, false);
}

std::vector<std::string> ThrowSkill::fake_bullets() const { return {std::string(Bullets::FAKE_BULLET)}; }

std::unique_ptr<FakeBullet> ThrowSkill::fake_bullet_scene() {
    if (!has_services()) return nullptr;
    const std::string key = next_source(fake_bullets());
    if (key.empty()) return nullptr;
    std::unique_ptr<engine::Node> node = svc().pool.create(key);
    if (!node) return nullptr;
    auto* fake = dynamic_cast<FakeBullet*>(node.get());
    if (!fake) {
        // An object of another type goes back to its pool under the same key.
        svc().pool.recycle(key, std::move(node));
        return nullptr;
    }
    // The cast took no ownership, so node lets go before the returned pointer takes the same
    // object; otherwise both would delete it.
    node.release();
    fake->recycle_key = key;
    fake->can_recycle = true;
    return std::unique_ptr<FakeBullet>(fake);
}

void ThrowSkill::do_shoot() { engine::start(this, throw_wave()); }

engine::Task ThrowSkill::throw_wave() {
    const engine::Weak<ThrowSkill> me(this);
    const int n = only_one() ? 1 : projectile_count();
    const std::vector<HitRange*> list = enemies(n);
    if (list.empty()) co_return;
    const std::vector<engine::Weak<HitRange>> targets(list.begin(), list.end());
    const bool aiming = skill_boost_b("aiming");
    for (int i = 0; i < n; ++i) {
        // Fewer targets than throws are reused in turn: 2 targets and n = 5 give 0, 1, 0, 1, 0.
        HitRange* t = targets[static_cast<std::size_t>(i) % targets.size()].get();
        const Hitable* owner = t ? t->owner() : nullptr;
        if (!t || !t->is_inside_tree() || !owner || owner->not_alive()) continue;
        co_await Util::wait_for(timer(), THROW_WAIT);
        // The skill may have gone during the wait, so this is checked before any member is used;
        // the side read below needs the parent.
        if (!me.get() || !parent()) co_return;
        // Looked up again, since the target may also have vanished during the wait.
        t = targets[static_cast<std::size_t>(i) % targets.size()].get();
        if (!t || !t->is_inside_tree()) continue;
        std::unique_ptr<FakeBullet> fake = fake_bullet_scene();
        if (!fake) co_return;
        FakeBullet* f = fake.get();
        f->type = std::string(parent()->side());
        const auto s = static_cast<float>(bullet_size_scale());
        f->set_scale({s, s});
        // Connected before the object moves, so that no landing is missed.
        f->explode.connect([this](engine::Vec2 at, double ds, double rs) { explode_at(at, ds, rs); });
        add_child(std::move(fake));
        f->set_position({0.0f, 0.0f});
        f->start();
        f->move(speed * (skill_boost_f("fly_speed_scale") + 1.0), t, aiming);
    }
}

void ThrowSkill::explode_at(engine::Vec2 global_pos, double damage_scale_factor, double range_scale) {
    Bullet* b = add_bullet();
    if (!b) return;
    b->fatal_and_cannot_revive_v = fatal_and_cannot_revive();
    // A bigger_explosion of 0.5 and a range_scale of 2 give (0.5 + 1) × 2 = 3 times the bullet's
    // own scale.
    const auto grow = static_cast<float>((skill_boost_f("bigger_explosion") + 1.0) * range_scale);
    b->set_scale(b->scale() * grow);
    b->damage_scale *= damage_scale_factor;
    b->set_global_position(global_pos);
    b->start();
}

}  // namespace game
