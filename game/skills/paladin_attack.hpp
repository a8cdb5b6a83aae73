#pragma once
#include "game/skills/hit_area_skill.hpp"

namespace game {

// The paladin's bell: it heals him, or with "heal_ally" cheers his side, then rings where he stands.
class PaladinAttack : public HitAreaSkill {
public:
    PaladinAttack();
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    bool must_have_target() const override { return true; }

protected:
    void ready() override;
    void do_shoot() override;
};

}  // namespace game
