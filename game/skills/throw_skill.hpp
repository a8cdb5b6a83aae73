#pragma once
#include "game/skills/base_bullet_skill.hpp"

namespace game {

class FakeBullet;

// Lobs a thrown object at each target and sets off its real bullet, an explosion, where the
// object lands. Every source, thrown or exploding, is picked at random.
class ThrowSkill : public BaseBulletSkill {
public:
    static constexpr double THROW_WAIT = 0.03;

    // The thrown-object sources: pool keys.
    virtual std::vector<std::string> fake_bullets() const;
    // The next thrown object, from its pool; none when the list or the pool gives none.
    std::unique_ptr<FakeBullet> fake_bullet_scene();
    // A thrown object landed at `global_pos`: the explosion there, grown and strengthened by the
    // object's factors. Nothing once the skill has no fighter or stat block.
    void explode_at(engine::Vec2 global_pos, double damage_scale, double range_scale);

protected:
    void ready() override;
    void do_shoot() override;

private:
    engine::Task throw_wave();
};

}  // namespace game
