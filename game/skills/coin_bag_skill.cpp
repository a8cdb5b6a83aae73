/*
 * Registers the coin bag's pool after the base class is ready, with idle bags not kept between
 * waves.
 */
#include "game/skills/coin_bag_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void CoinBagSkill::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::COIN_BAG_BULLET, 100, false);
}

std::vector<std::string> CoinBagSkill::scenes() const { return {std::string(Bullets::COIN_BAG_BULLET)}; }

}  // namespace game
