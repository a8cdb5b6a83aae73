/*
 * Configures a Wave cast with four columns and four rows per hit, entering 1000 units along x,
 * times the bullet's scale.
 */
#include "game/skills/banana_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

BananaSkill::BananaSkill() {
    mode = Mode::Wave;
    pattern = {4.0f, 4.0f};
    bullet_offset = {1000.0f, 0.0f};
}

void BananaSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::BANANA, 100, false);
}

std::vector<std::string> BananaSkill::scenes() const { return {std::string(Bullets::BANANA)}; }

}  // namespace game
