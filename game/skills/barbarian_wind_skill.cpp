/*
 * Fires line-mode wind bullets whose damage factor is worked out per bullet from the caster's
 * health and the monsters left.
 */
#include "game/skills/barbarian_wind_skill.hpp"

#include <algorithm>

#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

BarbarianWindSkill::BarbarianWindSkill() {
    mode = Mode::Line;
}

void BarbarianWindSkill::ready() {
    HitAreaSkill::ready();
    register_bullet(Bullets::WIND_2, 300, true);
}

std::vector<std::string> BarbarianWindSkill::scenes() const { return {std::string(Bullets::WIND_2)}; }

void BarbarianWindSkill::config_bullet(Bullet& bullet) {
    Status* block = status();
    const int left = has_services() ? svc().monster_manager.left() : 0;
    const double blad = has_services() ? svc().all_boosts.blad_damage_enemy() : 1.0;
    bullet.extra_damage_scale = strength(skill_boost_f("less_hp_stronger"), block ? block->hp_ratio() : -1.0, blad, left);
}

// Both factors stay between 1 and their boost. With less_hp_stronger 2 at 0.3 health the first is
// (1.1 - 0.3) * 2 = 1.6, reaching 2 at 0.1 health; blad 1.5 with 24 left gives 1.5 * 24 / 30 =
// 1.2, together 1.92.
double BarbarianWindSkill::strength(double h, double hp_ratio, double s, int left) {
    double f = 1.0;
    if (h > 1.0 && hp_ratio >= 0.0) f *= std::clamp((1.1 - hp_ratio) * h, 1.0, h);
    if (s > 1.0) {
        const double l = std::clamp(left, 1, MAX_COUNT);
        f *= std::clamp(s * l / MAX_COUNT, 1.0, s);
    }
    return f;
}

}  // namespace game
