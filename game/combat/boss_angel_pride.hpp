#pragma once
#include "game/combat/boss.hpp"

namespace game {

// The angel boss: light and dark sets; starts in the light.
class BossAngelPride : public ElementBoss {
public:
    BossAngelPride() : ElementBoss("BossAngelPride") {}
    std::map<std::string, SpriteSkin, std::less<>> replace_sprites() const override;
    void init_and_start() override;
};

}  // namespace game
