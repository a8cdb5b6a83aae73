/*
 * Supplies the bat scene as the skill's one bullet source and hands the attaching and
 * health-scaling numbers to a new bullet.
 */
#include "game/skills/bat_skill.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bat_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void BatSkill::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::BAT, 300, true);
}

std::vector<std::string> BatSkill::scenes() const { return {std::string(Bullets::BAT)}; }

void BatSkill::config_bullet(Bullet& bullet) {
    // Both values are assigned even when the boost is absent, so a pooled bullet does not carry
    // them over from an earlier use.
    if (auto* s = dynamic_cast<SingleBullet*>(&bullet)) {
        s->keep_attaching = skill_boost_b("keep_attach");
        s->attach_scale = has_services() ? svc().all_boosts.bat_attach_scale() : 1.0;
    }
    if (auto* bat = dynamic_cast<BatBullet*>(&bullet)) bat->damage_scale_by_hp = skill_boost_f("damage_scale_by_hp_max");
}

}  // namespace game
