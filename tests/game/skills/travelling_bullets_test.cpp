/*
 * Runs each kind of skill bullet against recording targets and checks when it strikes, how hard
 * and when it ends. A test places targets, makes a bullet, sets its fields and calls start(); then
 * step() advances the tree in frames of 1/60 s and the targets' hits lists are compared. Frame
 * counts are chosen to fall just before or just after a bullet's delay, so a change to a delay
 * means changing them too. Bullets may free themselves while stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/skills/dice_bullet.hpp"
#include "game/skills/link.hpp"
#include "game/skills/link_bullet.hpp"
#include "game/skills/normal_bullet.hpp"
#include "game/skills/single_bullet.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

// A target that notes each hit's damage factor.
class Target : public Hitable {
public:
    // Bullets are aimed at the body, not at the target itself, so the castle flag is set on both.
    explicit Target(bool is_castle = false) {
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

class TravellingBulletTest : public skills_test::ServicesTest {
protected:
    TravellingBulletTest() { caster = tree.root()->make_child<Status>(10.0, 100.0); }
    template <class T>
    T* make(engine::Vec2 at = {}) {
        auto* b = tree.root()->make_child<T>();
        // The bullet is returned initialised but not started, because start() acts on fields the
        // test sets first, such as a castle target that overrides the direction.
        b->init(caster);
        b->set_position(at);
        return b;
    }
    Target* target(engine::Vec2 at, bool is_castle = false) {
        auto* t = tree.root()->make_child<Target>(is_castle);
        t->set_position(at);
        return t;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
    }
    Status* caster = nullptr;
};

TEST_F(TravellingBulletTest, FliesLeftAtTheCastleAndStaysOnTheField) {
    Target* wall = target({0, 300}, true);
    auto* b = make<SingleBullet>({500, 300});
    b->target = wall->body;
    b->direction = {1.0f, 1.0f};
    b->start();
    EXPECT_EQ(b->direction, (engine::Vec2{-1.0f, 0.0f}));

    // Upwards off the field: a player bullet stops 10 px above it, an enemy bullet flies on.
    for (const char* side : {"player", "enemy"}) {
        auto* up = make<SingleBullet>({500, 5});
        up->set_type(side);
        up->free_count = 0;
        up->direction = {0.0f, -1.0f};
        up->speed = 600.0;
        up->start();
        // 60 frames at 600 px/s carry a free bullet from y 5 to about -595, past the -500 bound,
        // while the player's bullet is held after 15 px.
        step(60);
        if (std::string_view(side) == "player") EXPECT_FLOAT_EQ(up->position().y, -10.0f);
        else EXPECT_LT(up->position().y, -500.0f);
    }
}

TEST_F(TravellingBulletTest, StuckBulletStrikesUntilItsLimitOrItsTargetHides) {
    Target* t = target({100, 100});
    auto* b = make<SingleBullet>({100, 100});
    // The bullet frees itself at its hit limit, so the test asks a weak reference whether it is
    // still alive.
    engine::Weak<SingleBullet> weak(b);
    b->attach_bullet = true;
    b->attach_damage_interval = 0.5;
    b->attach_scale = 2.0;
    b->free_count = 3;
    b->start();
    b->on_hit_area_hit(t->body);  // the first strike sticks it
    EXPECT_TRUE(b->attaching);
    // 31 frames are 0.517 s, just past the first 0.5 s interval, and 61 are 1.017 s, just past the
    // second. With attach_scale 2 the factors run 1 on impact, 1 for the first repeat, then 1 x 2
    // = 2.
    step(31);
    step(30);
    // The sticking strikes count toward the limit of 3; each one grows the next.
    EXPECT_EQ(t->hits, (std::vector<double>{1.0, 1.0, 2.0}));
    step();
    EXPECT_FALSE(weak.get());

    for (bool keep : {false, true}) {
        Target* other = target({200, 100});
        auto* s = make<SingleBullet>({200, 100});
        engine::Weak<SingleBullet> w(s);
        s->attach_bullet = true;
        s->keep_attaching = keep;
        s->attach_damage_interval = 0.5;
        s->free_count = 0;
        s->start();
        s->on_hit_area_hit(other->body);
        // Hiding the target ends the bullet unless keep_attaching is set. A kept one strikes again
        // within the 32 frames (0.533 s), which gives 2 hits instead of 1; free_count 0 sets no
        // limit, so the survivor is recycled by hand.
        other->body->set_hiding(true);
        step(2);
        EXPECT_EQ(static_cast<bool>(w.get()), keep) << keep;
        step(30);
        EXPECT_EQ(other->hits.size(), keep ? 2u : 1u) << keep;
        if (SingleBullet* alive = w.get()) alive->recycle_self();
    }
}

TEST_F(TravellingBulletTest, NormalBulletStrikesItsListThenEnds) {
    Target* a = target({10, 0});
    Target* b = target({20, 0});
    // A limit of 1 strikes only the first in the list and 0 strikes the whole list. Over both
    // rounds a gets 1 + 1 = 2 hits and b gets 0 + 1 = 1.
    for (int limit : {1, 0}) {
        auto* n = make<NormalBullet>();
        engine::Weak<NormalBullet> w(n);
        n->free_count = limit;
        n->targets = {a->body, b->body};
        n->start();
        step();
        EXPECT_FALSE(w.get());
    }
    EXPECT_EQ(a->hits.size(), 2u);
    EXPECT_EQ(b->hits.size(), 1u);
}

TEST_F(TravellingBulletTest, LightningStrikesThenChainsToTheNextEnemy) {
    auto* search = tree.root()->make_child<SeekRange>();
    search->set_type("player");
    // The area also covers the target at x 500, so it is the chain's reach that must leave it out:
    // from x 200 it is 300 px away.
    search->set_shape(engine::Shape2D::rectangle({2000, 2000}));
    Target* first = target({100, 100});
    Target* next = target({200, 100});
    target({500, 100});  // beyond the 150 px reach
    step();
    for (bool show : {true, false}) {
        first->hits.clear();
        next->hits.clear();
        auto made = std::make_unique<LinkBullet>();
        made->show_link = show;  // a setting of the scene, read when the lines are made
        auto* chain = tree.root()->add(std::move(made));
        chain->init(caster);
        chain->set_position({0, 100});
        chain->rebounce = 1;
        chain->free_count = 2;
        chain->search_area = search;
        chain->target = first->body;
        chain->start();
        // 5 frames are 0.083 s, before the 0.1 s delay, and 7 are 0.117 s, after it. The rebound
        // waits the same delay again, hence 1 + 6 frames below.
        step(5);
        EXPECT_TRUE(first->hits.empty());
        step(2);  // 0.1 s
        ASSERT_EQ(first->hits.size(), 1u) << show;
        EXPECT_TRUE(next->hits.empty());
        EXPECT_EQ(chain->links.size(), show ? 3u : 1u);
        step(1);  // the rebound picks the next enemy and the lines grow on
        EXPECT_GT(chain->links.front()->points().size(), 2u);
        EXPECT_FLOAT_EQ(chain->links.front()->points().back().x, 200.0f);
        step(6);  // 0.1 s
        EXPECT_EQ(next->hits.size(), 1u) << show;
    }
}

TEST_F(TravellingBulletTest, DieFallsThenItsFaceSetsTheDamage) {
    EXPECT_EQ(DiceBullet().lowest_face(), 0);
    struct Case {
        int min_point, lowest;
    };
    // min_point counts from 1 and faces from 0, so 4 gives face 3. The result is held to 0..5: -3
    // gives 0 and 9 gives 5.
    for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{4, 3}, Case{6, 5}, Case{9, 5}}) {
        DiceBullet d;
        d.min_point = c.min_point;
        EXPECT_EQ(d.lowest_face(), c.lowest) << c.min_point;
    }
    svc().all_boosts.add_boost(Boosts::DANIEL_DICE_SCALE, 1.0);
    // The dice boost multiplies the top face alone; faces 3 and 4 are expected at their plain
    // FACE_SCALE.
    const double six = DiceBullet::FACE_SCALE[5] * svc().all_boosts.daneil_dice_scale();
    Target* t = target({0, 0});
    std::set<int> faces;
    for (int i = 0; i < 30; ++i) {
        auto* d = make<DiceBullet>();
        d->min_point = 4;
        d->target = t->body;
        d->start();
        // The fall ends between frame 17 (0.283 s) and frame 19 (0.317 s); the strike comes by
        // frame 25 (0.417 s). face() is -1 until the die lands.
        step(17);
        EXPECT_EQ(d->face(), -1);  // still falling at 0.28 s
        step(2);
        const int face = d->face();
        ASSERT_GE(face, 0);
        faces.insert(face);
        EXPECT_EQ(t->hits.size(), static_cast<std::size_t>(i));  // the face shows 0.1 s first
        step(6);
        ASSERT_EQ(t->hits.size(), static_cast<std::size_t>(i + 1));
        EXPECT_DOUBLE_EQ(t->hits.back(), face == 5 ? six : DiceBullet::FACE_SCALE[static_cast<std::size_t>(face)]);
        step();
    }
    EXPECT_EQ(faces, (std::set<int>{3, 4, 5}));
}

TEST_F(TravellingBulletTest, DieOutsideTheTreeIsResetWithAWarning) {
    DiceBullet d;
    d.start();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{DiceBullet::NOT_IN_TREE});
}

}  // namespace
}  // namespace game
