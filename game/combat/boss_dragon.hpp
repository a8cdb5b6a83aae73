#pragma once
#include "game/combat/boss.hpp"

namespace game {

// The dragon boss: one set per element from Earth to Dark; starts in the dark.
class BossDragon : public ElementBoss {
public:
    BossDragon() : ElementBoss("BossDragon") {}
    std::map<std::string, SpriteSkin, std::less<>> replace_sprites() const override;
    void init_and_start() override;
};

}  // namespace game
