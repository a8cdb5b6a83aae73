#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// A beam fired as an aimed volley; the beams stay under the skill and keep their own length.
class Laser : public BulletSkill {
public:
    int attack_amount = 1;  // damage pulses of each beam

    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    AttributeWrite set_attribute(std::string_view key, const SkillAttributeValue& value) override;
    void ready() override;
    void scale_bullet(Bullet& bullet) const override;
};

}  // namespace game
