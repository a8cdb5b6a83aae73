#pragma once
#include "game/skills/base_bullet_skill.hpp"

namespace game {

// Covers the battlefield with area bullets: at random points, in a grid, or as columns of
// bullets that drift across it.
class AreaSkill : public BaseBulletSkill {
public:
    enum class Mode { Random, Wave, Full };
    static constexpr float START_BACK = 30.0f;
    static constexpr float FULL_SHIFT = 50.0f;
    static constexpr double RANDOM_WAIT = 0.2;
    static constexpr double WAVE_WAIT = 0.1;
    static constexpr double COLUMN_WAIT = 0.4;

    Mode mode = Mode::Full;
    engine::Vec2 pattern{1.0f, 1.0f};
    engine::Vec2 bullet_offset{0.0f, 0.0f};
    double extra_damage_scale = 1.0;
    double wait_scale = 1.0;
    double each_bullet_scale = 1.0;

    // The grid of one wave: columns and rows for this many hits.
    struct Grid {
        int columns = 1;
        int rows = 1;
    };
    static Grid grid(Mode mode, engine::Vec2 pattern, int hits);

protected:
    void do_shoot() override;
    // A class's own factor on every bullet's extra damage, on top of the wave's.
    virtual double extra_factor() const { return 1.0; }

private:
    engine::Task area_wave();
};

}  // namespace game
