/*
 * Fires volleys of bullets and the split children those bullets spawn, turning the skill's boosts
 * into settings on each bullet. A volley fetches its targets once, then gets, aims, configures and
 * starts one bullet at a time. New bullets and split children share config_free_count, which works
 * out the hit limit and hands over a search area kept by the skill. Both loops hold weak
 * references, because starting a bullet runs other code that may free the skill or a target.
 */
#include "game/skills/bullet_skill.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/core/constants.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {
namespace {

// Half extents, so the search rectangle spans 2400 by 1200 units.
constexpr engine::Vec2 kSearchHalfExtents{1200.0f, 600.0f};

// A hit limit grown by extra hits; no limit stays no limit.
int grown_limit(int base, int extra) { return base <= 0 ? base : base + extra; }

}  // namespace

AttributeWrite BulletSkill::set_attribute(std::string_view key, const SkillAttributeValue& value) {
    if (key == "free_count") return write_attribute(free_count, value);
    return BaseBulletSkill::set_attribute(key, value);
}

// Odd bullets turn one way and even ones the other, with k growing every second bullet. For i = 3,
// k is 2 and s is -1, giving -10 degrees; i = 4 gives +10, and i = 0 stays on the aim line.
double BulletSkill::volley_angle(int i) {
    const int k = static_cast<int>(i / 2.0 + 0.5);
    const int s = i % 2 == 0 ? 1 : -1;
    return s * k * SPREAD_ANGLE;
}

// Centres the fan on the parent's direction: n = 2 gives -5 and +5 degrees, n = 3 gives -10, 0 and
// +10.
double BulletSkill::split_angle(int i, int n) { return (i + 1 - (1.0 + n) / 2.0) * SPLIT_ANGLE; }

Bullet* BulletSkill::add_bullet() {
    Bullet* b = BaseBulletSkill::add_bullet();
    if (!b) return nullptr;
    config_free_count(*b);
    // Has to follow config_free_count, which overwrites free_count. The extra 30 hits are skipped
    // for a bullet without a limit.
    if (skill_boost_b("infinite_pierce")) b->free_count = grown_limit(b->free_count, INFINITE_PIERCE);
    b->split = skill_boost_b("split");
    b->pierce_nerf_ignore = skill_boost_b("pierce_nerf_ignore");
    b->homing = skill_boost_b("homing");
    b->bounce = skill_boost_b("bounce");
    // The boost counts bounces beyond the first: a bounce_max of 2 gives 3. "infinite_bounce"
    // replaces that sum with a fixed 10.
    b->bounce_max = skill_boost_b("infinite_bounce") ? INFINITE_BOUNCE : static_cast<int>(skill_boost_f("bounce_max")) + 1;
    return b;
}

// Sums every source of extra hits into the limit. With free_count 3, "pierce", a pierce_count of
// 1, "rebounce" and an interval_attack of 5 at an interval of 2, the limit is 3 + 2 + 1 + 2 = 8.
void BulletSkill::config_free_count(Bullet& b) {
    b.pierce = skill_boost_b("pierce");
    b.pierce_boost_damage = skill_boost_b("pierce_boost_damage");
    const int pierce_hits = (b.pierce ? 1 : 0) + static_cast<int>(skill_boost_f("pierce_count"));
    const int rebounds = (skill_boost_b("rebounce") ? 1 : 0) + static_cast<int>(skill_boost_f("rebounce_count"));
    b.rebounce = rebounds;
    // Made once, for the first bullet that needs to search, then shared by later ones. The parent
    // supplies the side, so without a parent nothing is made and a later bullet tries again.
    if (b.need_search() && !search_area_ && parent()) {
        auto* area = make_child<SeekRange>("SearchArea");
        area->set_type(parent()->side());
        area->set_shape(engine::Shape2D::rectangle(kSearchHalfExtents));
        area->set_visible(false);
        search_area_ = area;
    }
    b.search_area = search_area_;
    b.rebounce_range = (1.0 + skill_boost_f("rebounce_range")) * SkillBoosts::DEFAULT_REBOUNCE_RANGE;
    b.rebounce_nerf_ignore = skill_boost_b("rebounce_nerf_ignore");
    b.rebounce_master = skill_boost_b("rebounce_master");
    b.attach_damage_interval = attach_damage_interval * (1.0 - skill_boost_f("interval_attack_time_reduce"));
    // A full time reduction brings the interval to 0; the check avoids dividing by it and leaves
    // no repeated hits.
    const int repeated = b.attach_damage_interval > 0.0
                             ? static_cast<int>(skill_boost_f("interval_attack") / b.attach_damage_interval)
                             : 0;
    b.attach_bullet = repeated > 0;
    // An unlimited bullet stays unlimited however many extra hits it gains.
    b.free_count = grown_limit(free_count, pierce_hits + rebounds + repeated);
}

void BulletSkill::do_shoot() {
    const int n = only_one() ? 1 : projectile_count();
    const std::vector<HitRange*> targets = enemies(n, true);
    if (targets.empty()) return;
    std::vector<engine::Weak<HitRange>> aims(targets.begin(), targets.end());
    const bool aiming = skill_boost_b("aiming");
    const engine::Weak<BulletSkill> me(this);
    for (int i = 0; i < n; ++i) {
        if (!me.get()) return;
        // With aiming, bullets go round the targets: five bullets on three targets take 0, 1, 2,
        // 0, 1. Otherwise the whole volley fans out around the first target. A target lost
        // meanwhile costs only the bullets meant for it.
        HitRange* t = aims[static_cast<std::size_t>(aiming ? i % static_cast<int>(aims.size()) : 0)].get();
        if (!t || !t->is_inside_tree()) continue;
        const Hitable* owner = t->owner();
        Bullet* b = add_bullet();
        if (!b) return;
        b->target = t;
        const engine::Vec2 p = owner ? owner->real_global_position() : t->global_position();
        const engine::Vec2 d = p - b->global_position();
        if (!aiming) {
            b->direction = d.rotated(static_cast<float>(volley_angle(i)));
        } else {
            b->direction = d;
            // The speed is varied before predict reads it, so the lead fits the speed the bullet
            // really flies at.
            b->speed *= engine::global_random().randf_range(0.95, 1.05);
            // The number of full rounds already made over the targets. Later rounds start beside
            // the line of fire, 10 units to one side for m = 1 and 20 to the other for m = 2, so
            // bullets on one target don't overlap. The shift comes before predict, which measures
            // from the bullet's position.
            const int m = i / static_cast<int>(aims.size());
            if (m != 0 && aim_bullet_offset) {
                const float side = m % 2 == 0 ? -1.0f : 1.0f;
                b->set_position(b->position() + d.normalized().rotated(std::numbers::pi_v<float> / 2.0f) *
                                                    (AIM_OFFSET * static_cast<float>(m) * side));
            }
            if (owner) predict(*b, *owner);
        }
        config_bullet(*b);
        b->start();
    }
}

void BulletSkill::predict(Bullet& bullet, const Hitable& owner) {
    const auto* walker = dynamic_cast<const Character*>(&owner);
    if (!walker || !walker->moving()) return;
    const engine::Vec2 d = owner.real_global_position() - bullet.global_position();
    // Only the horizontal distance counts here; a return anywhere above the final assignment
    // leaves the direct aim in place.
    if (std::fabs(d.x) < NO_LEAD_DISTANCE) return;
    const double v = walker->current_speed();
    const double s = bullet.speed;
    if (v <= 0.0 || s <= 0.0) return;
    // Gives up when the bullet needs longer for the vertical distance than the target needs to
    // walk the horizontal one. Past this check c is at most zero, so the root below is real and x
    // is not negative.
    if (std::fabs(d.y / s) > std::fabs(d.x / v)) return;
    // Level with the target, the division by d.y below is impossible, and straight ahead is the
    // answer anyway.
    if (d.y == 0.0f) {
        bullet.direction = {d.x > 0.0f ? 1.0f : -1.0f, 0.0f};
        return;
    }
    // Solves for the bullet's horizontal speed x and vertical speed y, where x + v closes the
    // horizontal gap in the time y closes the vertical one. For d = (400, 400), v = 100 and s =
    // 500, x is 300 and y is 400: both gaps close after one second.
    const double k2 = (d.x / d.y) * (d.x / d.y);
    const double a = 1.0 + k2;
    const double b = 2.0 * v;
    const double c = v * v - k2 * s * s;
    const double x = (std::sqrt(b * b - 4.0 * a * c) - b) / (2.0 * a);
    const double y = std::sqrt(std::max(s * s - x * x, 0.0));
    bullet.direction = {static_cast<float>(x * (d.x > 0.0f ? 1.0 : -1.0)), static_cast<float>(y * (d.y > 0.0f ? 1.0 : -1.0))};
}

void BulletSkill::split(engine::Vec2 direction, engine::Vec2 position, double damage, HitRange* ignore,
                        const std::vector<HitRange*>& candidates) {
    const int n = static_cast<int>(skill_boost_f("split_count")) + (skill_boost_b("split") ? 2 : 0);
    std::vector<engine::Weak<HitRange>> targets;
    for (HitRange* c : candidates)
        if (c && c != ignore) targets.emplace_back(c);
    const engine::Weak<BulletSkill> me(this);
    for (int i = 0; i < n; ++i) {
        if (!me.get()) return;
        std::unique_ptr<Bullet> child = create_bullet(true);
        if (!child) return;
        child->splitted = true;
        // Children never split again, which ends the chain after one generation.
        child->split = false;
        child->config_modulate();
        if (must_have_target()) {
            HitRange* t = static_cast<std::size_t>(i) < targets.size() ? targets[static_cast<std::size_t>(i)].get() : nullptr;
            if (!t) {
                // The key is copied first, because the pool takes over the bullet that holds it.
                // Running out of targets ends the whole split, not just this child.
                const std::string key = child->recycle_key;
                svc().pool.recycle(key, std::unique_ptr<engine::Node>(child.release()));
                return;
            }
            child->target = t;
        }
        child->ignore = ignore;
        Bullet* b = place(std::move(child), position);
        if (!b) return;
        b->damage_scale = (skill_boost_f("split_damage") + C::SPLIT_DAMAGE) * damage * split_damage_scale;
        if (split_scale) b->set_scale(b->scale() * static_cast<float>(SPLIT_SCALE));
        b->direction = direction.rotated(static_cast<float>(split_angle(i, n)));
        config_free_count(*b);
        if (skill_boost_b("perfect_split")) b->attach_effects = shared_attach_effects();
        if (skill_boost_b("bounce_split")) {
            b->bounce = true;
            b->bounce_max = static_cast<int>(std::ceil((skill_boost_f("bounce_max") + 1.0) / 2.0));
        }
        // Rounding up keeps a limited child limited: 8 hits become 5 and 1 stays 1, while rounding
        // 1 down would give 0, which means no limit.
        if (b->free_count > 0) b->free_count = static_cast<int>(std::ceil(b->free_count / SPLIT_FREE_COUNT));
        b->start();
    }
}

}  // namespace game
