#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Releases its bullets from its own place: all on the spot, in a ring, or one after another
// toward the current enemy.
class HitAreaSkill : public BulletSkill {
public:
    enum class Mode { Point, Line, Circle };
    static constexpr double WAIT = 0.1;
    static constexpr double RING_WAIT = 0.05;
    static constexpr double RING_STEP = std::numbers::pi / 6.0;  // 30 degrees
    static constexpr double CASTLE_SPREAD = 0.3;                 // radians either way

    Mode mode = Mode::Point;
    float shoot_start = 20.0f;

protected:
    void do_shoot() override;

private:
    engine::Task hit_area_wave();
};

}  // namespace game
