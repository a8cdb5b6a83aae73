#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/skills/area_bullet.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game::skills_test {

// A body that notes the damage factor of each hit.
class Foe : public Hitable {
public:
    explicit Foe(bool is_castle = false) {
        body = make_child<HitRange>();
        body->set_type("enemy");
        body->castle = is_castle;
        body->set_shape(engine::Shape2D::circle(10.0f));
        castle = is_castle;
    }
    void on_hit(engine::Node*, std::span<const Elements::E>, double s, double) override { hits.push_back(s); }
    std::vector<double> hits;
    HitRange* body = nullptr;
};

// A fighter standing at a point whose stat block its skills carry.
class Owner : public StubFighter {
public:
    Status* block = nullptr;
    Status* skill_status() const override { return block; }
};

// An area that holds where it is put, so a test can read every placement after the wave.
class HoldingArea : public AreaBullet {
public:
    HoldingArea() : AreaBullet("HoldingArea") { free_on_animation_over = false; }
};

// The battle a placing skill needs: a holder at the origin, a battle from x 100 to 850, a
// fighter at (200, 300) with a stat block, and the test pool "Test Area".
class PlacementTest : public ServicesTest {
public:
    static constexpr std::string_view kArea = "Test Area";

protected:

    PlacementTest() {
        svc().pool.register_pool(kArea, [] { return std::make_unique<HoldingArea>(); }, 5000, true);
        misc = tree.root()->make_child<engine::Node2D>("Misc");
        svc().global.misc_holder = misc;
        svc().global.battle_range = {100.0f, 850.0f};
        svc().global.in_battle = true;
        fighter = tree.root()->make_child<Owner>();
        fighter->set_position({200.0f, 300.0f});
        fighter->block = fighter->make_child<Status>(10.0, 100.0);
    }
    template <class S>
    S* skill() {
        auto* s = fighter->make_child<S>();
        s->start(*fighter);
        s->refresh_boost();
        return s;
    }
    Foe* foe(engine::Vec2 at, bool is_castle = false) {
        auto* f = tree.root()->make_child<Foe>(is_castle);
        f->set_position(at);
        fighter->foes.push_back(f->body);
        return f;
    }
    template <class T = Bullet>
    std::vector<T*> placed() const {
        std::vector<T*> out;
        for (std::size_t i = 0; i < misc->child_count(); ++i)
            if (auto* b = dynamic_cast<T*>(misc->child(i))) out.push_back(b);
        return out;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) tree.step(1.0 / 60.0);
    }

    engine::Node2D* misc = nullptr;
    Owner* fighter = nullptr;
};

}  // namespace game::skills_test
