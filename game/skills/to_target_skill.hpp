#pragma once
#include "game/skills/base_bullet_skill.hpp"

namespace game {

// Makes its bullets appear on their targets themselves.
class ToTargetSkill : public BaseBulletSkill {
public:
    static constexpr double WAIT = 0.05;
    static constexpr float CASTLE_SPREAD = 100.0f;

protected:
    void do_shoot() override;

private:
    engine::Task to_target_wave();
};

}  // namespace game
