/*
 * Derives a black hole's pull, life and interval from the skill's boosts before the bullet starts,
 * and adds a damage factor that grows as the monster count falls.
 */
#include "game/skills/black_hole_skill.hpp"

#include <algorithm>

#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/black_hole_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void BlackHoleSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::BLACK_HOLE, 30, true);
}

std::vector<std::string> BlackHoleSkill::scenes() const { return {std::string(Bullets::BLACK_HOLE)}; }

void BlackHoleSkill::start(SkillOwner& owner) {
    // Set before the base start, so that it runs with these values.
    mode = Mode::Full;
    pattern = {1.0f, 1.0f};
    AreaSkill::start(owner);
}

void BlackHoleSkill::config_bullet(Bullet& bullet) {
    bullet.free_count = -1;
    bullet.damage_scale_by_distance = skill_boost_f("damage_scale_by_distance");
    auto* hole = dynamic_cast<BlackHoleBullet*>(&bullet);
    if (!hole) return;
    // A product: with either boost at 0 the hole pulls nothing.
    hole->drag_power = skill_boost_f("drag") * 2.0 * skill_boost_f("drag_power");
    // A long_last of 0.5 gives 3.2 * 1.5 = 4.8 seconds, and a drag_faster of 1 halves the interval
    // to 0.4 seconds.
    hole->last = DURATION * (1.0 + skill_boost_f("long_last"));
    hole->interval = INTERVAL / (1.0 + skill_boost_f("drag_faster"));
}

double BlackHoleSkill::few_monsters_bonus(double s, int left) {
    // Keeps the last clamp's bounds in order, as s is its upper one.
    if (s <= 1.0) return 1.0;
    const double l = std::clamp(static_cast<double>(left), 1.0, MIN_COUNT);
    // With s = 2, one monster left gives 2 * 29 / 29 = 2, ten give 2 * 20 / 29 = 1.38, and twenty
    // give 0.69, which is raised to 1.
    return std::clamp(s * (MIN_COUNT - l) / (MIN_COUNT - 1.0), 1.0, s);
}

double BlackHoleSkill::extra_factor() const {
    if (!has_services()) return 1.0;
    return few_monsters_bonus(svc().all_boosts.nilm_damage_enemy(), svc().monster_manager.left());
}

}  // namespace game
