/*
 * Fires a cast as a coroutine that spreads bullets over a rectangle of the battlefield. The hit
 * count and pattern become columns and rows, and the loop walks them column by column, taking each
 * bullet from add_bullet(), scaling its damage, placing it by mode and starting it. Waits between
 * bullets or columns suspend the coroutine, and the skill may be gone when it resumes, so the weak
 * handle is tested before a member is read again.
 */
#include "game/skills/area_skill.hpp"

#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {
namespace {

bool battle_on() { return has_services() && svc().global.in_battle; }

// Half the bullet's vertical extent after its y scale. A segment or a missing shape counts as 0,
// which lets a wave bullet appear anywhere over the full height.
float half_height(const Bullet& b) {
    const std::shared_ptr<engine::Shape2D> s = b.get_shape();
    if (!s) return 0.0f;
    float r = 0.0f;
    switch (s->kind()) {
        case engine::ShapeKind::Rectangle: r = s->half_extents().y; break;
        case engine::ShapeKind::Circle: r = s->radius(); break;
        case engine::ShapeKind::Capsule: r = s->height() / 2.0f; break;
        case engine::ShapeKind::Segment: break;
    }
    return r * b.scale().y;
}

}  // namespace

// Random and Full spread the hits over both axes by their square root, so the total can exceed the
// hits: 5 hits on a 1 by 1 pattern give ceil(2.236) = 3 columns and 3 rows, 9 bullets. Wave puts
// them all into rows: 2 hits on a 4 by 4 pattern give 4 columns of 8.
AreaSkill::Grid AreaSkill::grid(Mode mode, engine::Vec2 pattern, int hits) {
    const double root = std::sqrt(static_cast<double>(hits));
    const double across = mode == Mode::Wave ? 1.0 : root;
    const double down = mode == Mode::Wave ? static_cast<double>(hits) : root;
    // The small subtraction keeps floating-point noise just above a whole number from adding a
    // column or row.
    return {static_cast<int>(std::ceil(pattern.x * across - 1e-9)), static_cast<int>(std::ceil(pattern.y * down - 1e-9))};
}

void AreaSkill::do_shoot() { engine::start(this, area_wave()); }

engine::Task AreaSkill::area_wave() {
    const engine::Weak<AreaSkill> me(this);
    Mode m = mode;
    bool start_offset = true;
    const bool organized = skill_boost_b("organized_hit");
    // An organized random cast becomes an even grid, and its cells are then set directly as local
    // positions instead of being added to the start point.
    if (organized && m == Mode::Random) {
        m = Mode::Full;
        start_offset = false;
    }
    const float fighter_x = [&] {
        auto* n = parent() ? dynamic_cast<engine::Node2D*>(&parent()->skill_parent()) : nullptr;
        return n ? n->global_position().x : global_position().x;
    }();
    const engine::Vec2 start{fighter_x - START_BACK, Global::MONSTER_PADDING};
    const std::pair<float, float> range = has_services() ? svc().global.battle_range : std::pair<float, float>{};
    const engine::Vec2 size{range.second - range.first, Global::GAME_SIZE.y - 2.0f * Global::MONSTER_PADDING};
    // The cast drops the fraction: 3 projectiles with a "more_hits" of 0.5 make 4 hits.
    const int hits = static_cast<int>(projectile_count() * (1.0 + skill_boost_f("more_hits")));
    Grid g = grid(m, pattern, hits);
    if (only_one()) g = {1, 1};
    // A lent "one_projectile" must not leave its factor behind once the trait is gone.
    extra_damage_scale = 1.0;
    // The single bullet carries the damage of the grid it replaces: 3 by 3 becomes one bullet at
    // factor 9. only_one() above gives no such compensation.
    if (skill_boost_b("one_projectile")) {
        extra_damage_scale = static_cast<double>(g.columns) * g.rows;
        g = {1, 1};
    }
    const engine::Vec2 cell{size.x / static_cast<float>(std::max(1, g.columns)), size.y / static_cast<float>(std::max(1, g.rows))};
    double growth = 1.0;
    const engine::Vec2 facing = [&] {
        const auto* fighter = dynamic_cast<const Character*>(parent());
        return fighter ? fighter->direction : engine::Vec2{1.0f, 0.0f};
    }();
    for (int col = 0; col < g.columns; ++col) {
        for (int row = 0; row < g.rows; ++row) {
            // The weak handle comes first because stop_cast is a member of the skill.
            if (!me.get() || stop_cast || !battle_on()) co_return;
            Bullet* b = add_bullet();
            if (!b) co_return;
            // Assigned rather than multiplied, so a factor that config_bullet() stored here is
            // replaced; subclasses add theirs through extra_factor(). With each_bullet_scale at
            // 1.1 the bullets get 1, 1.1, 1.21 and so on.
            b->extra_damage_scale = extra_damage_scale * growth * extra_factor();
            growth *= each_bullet_scale;
            b->set_global_position(start + bullet_offset * b->scale().x);
            double wait = 0.0;
            switch (m) {
                case Mode::Random: {
                    const auto u = static_cast<float>(engine::global_random().randf());
                    const auto v = static_cast<float>(engine::global_random().randf());
                    b->set_position(engine::Vec2{u * size.x, v * size.y} + bullet_offset);
                    wait = RANDOM_WAIT * wait_scale;
                    break;
                }
                case Mode::Full: {
                    const engine::Vec2 d = engine::Vec2{cell.x * (static_cast<float>(col) + 0.5f),
                                                        cell.y * (static_cast<float>(row) + 0.5f)} +
                                           engine::Vec2{FULL_SHIFT, 0.0f};
                    if (start_offset) b->set_position(b->position() + d);
                    else b->set_position(d);
                    break;
                }
                case Mode::Wave: {
                    const float r = half_height(*b);
                    // A bullet taller than the field would turn the random range upside down, so
                    // it takes the middle of its row, as organized waves do.
                    const float h = organized || 2.0f * r > size.y
                                        ? cell.y * (static_cast<float>(row) + 0.5f)
                                        : static_cast<float>(engine::global_random().randf_range(r, size.y - r));
                    b->set_position(b->position() + engine::Vec2{0.0f, h});
                    b->speed = speed;
                    b->direction = facing;
                    if (!organized) wait = WAVE_WAIT * wait_scale;
                    break;
                }
            }
            b->start();
            if (wait > 0.0) {
                co_await Util::wait_for(timer(), wait);
                if (!me.get()) co_return;
            }
        }
        // A Full column appears at once; the pause comes after the column, not after each bullet.
        if (m == Mode::Full) {
            co_await Util::wait_for(timer(), COLUMN_WAIT * wait_scale);
            if (!me.get()) co_return;
        }
    }
}

}  // namespace game
