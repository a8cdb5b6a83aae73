/*
 * Places ranges, bodies, bullet sensors and walls in the fixture's scene tree and checks which of
 * them notice each other. Most tests connect lambdas to an area's signals, step the tree so that
 * overlaps are worked out, then compare the signals with the area's own lists. Hiding a body is
 * the exception, as it is reported without a step. Wall boxes, wall redirects and castle aiming
 * are plain calculations and need no step at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/wall.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

class CollisionAreasTest : public fakes::ServicesTest {
protected:
    // The area joins the tree first and is set up there. The pointer is borrowed, so tests must
    // not delete it.
    template <class T>
    T* place(const char* side, engine::Vec2 at, float r = 10.0f) {
        auto* a = tree.root()->make_child<T>();
        a->set_type(side);
        a->set_shape(engine::Shape2D::circle(r));
        a->set_position(at);
        return a;
    }
    Wall* wall(engine::Vec2 d) { return tree.root()->make_child<Wall>(d); }
    void step() { tree.step(1.0 / 60.0); }
};

TEST_F(CollisionAreasTest, LayersByKindAndSide) {
    auto* seek_p = place<SeekRange>("player", {});
    auto* seek_e = place<SeekRange>("enemy", {});
    auto* body_p = place<HitRange>("player", {});
    auto* body_e = place<HitRange>("enemy", {});
    // Player bodies sit on layer 1 and enemy bodies on layer 2, as checked below, so each side's
    // mask carries the other side's bit.
    EXPECT_EQ(seek_p->collision_mask(), 2u | 128u);
    EXPECT_EQ(seek_e->collision_mask(), 1u | 128u);
    EXPECT_EQ(body_p->collision_layer(), 1u);
    EXPECT_EQ(body_p->collision_mask(), 2u | 128u);
    EXPECT_EQ(body_e->collision_layer(), 2u);
    EXPECT_EQ(wall({0, -1})->collision_layer(), CharacterArea::WALL);

    // An unknown side is refused with a warning and the old one stays. The count of one also shows
    // that the valid sides above logged nothing.
    body_e->set_type("nobody");
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(body_e->type(), "enemy");
}

TEST_F(CollisionAreasTest, SeekAreaListsOnlyEnemyBodiesInOrder) {
    auto* seek = place<SeekRange>("player", {0, 0}, 100.0f);
    std::vector<HitRange*> found;
    seek->find_enemy.connect([&](HitRange* a) { found.push_back(a); });
    // Well inside the radius of 100 but on the seeker's own side, so it must not be tracked.
    auto* own = place<HitRange>("player", {5, 0});
    auto* e1 = place<HitRange>("enemy", {10, 0});
    step();
    // Added one step after the first enemy, which fixes the order of entry that both lists are
    // compared with.
    auto* e2 = place<HitRange>("enemy", {20, 0});
    wall({0, -1})->set_position({-400, 60});  // its box reaches the area
    step();
    EXPECT_EQ(seek->enemies(), (std::vector<HitRange*>{e1, e2}));
    EXPECT_EQ(found, (std::vector<HitRange*>{e1, e2}));
    EXPECT_FALSE(seek->tracks(own));
    EXPECT_EQ(seek->alive_enemies(true).size(), 2u);
}

TEST_F(CollisionAreasTest, HidingReportsAllGoneAndUnhidingReportsAgain) {
    auto* seek = place<SeekRange>("enemy", {0, 0}, 100.0f);
    int gone = 0;
    std::vector<HitRange*> found;
    seek->all_enemies_gone.connect([&] { ++gone; });
    seek->find_enemy.connect([&](HitRange* a) { found.push_back(a); });
    auto* body = place<HitRange>("player", {10, 0});
    step();
    ASSERT_EQ(found.size(), 1u);
    body->set_hiding(true);
    // No step has run since the body was hidden, so the signal comes from the hiding itself. The
    // body still overlaps, which is why it stays in enemies() and only drops out of
    // alive_enemies().
    EXPECT_EQ(gone, 1);
    EXPECT_TRUE(seek->alive_enemies().empty());
    EXPECT_EQ(seek->enemies().size(), 1u);
    body->set_hiding(false);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(seek->first_alive(), body);

    // The last enemy leaving, and then a wall leaving a range with none, both report all gone.
    auto* w = wall({0, -1});
    w->set_position({-400, 60});
    step();
    body->set_position({500, 500});
    step();
    // One from hiding and one from the body leaving; the wall's entry in between added none.
    EXPECT_EQ(gone, 2);
    w->set_position({-400, -600});
    step();
    EXPECT_EQ(gone, 3);
}

TEST_F(CollisionAreasTest, BulletSensorReportsBodiesAndWalls) {
    auto* sensor = place<HitArea>("player", {0, 0}, 20.0f);
    std::vector<HitRange*> hits;
    int walls = 0;
    sensor->hit.connect([&](HitRange* a) { hits.push_back(a); });
    sensor->hit_on_wall.connect([&](Wall*) { ++walls; });
    auto* e = place<HitRange>("enemy", {10, 0});
    // Overlaps the sensor just as the enemy does, but shares its side and must not count as a hit.
    place<HitRange>("player", {-10, 0});
    wall({0, -1})->set_position({-400, 40});
    step();
    EXPECT_EQ(hits, std::vector<HitRange*>{e});
    EXPECT_EQ(walls, 1);
    EXPECT_EQ(sensor->current_enemies().size(), 1u);
    e->set_position({900, 900});
    step();
    EXPECT_TRUE(sensor->current_enemies().empty());
}

TEST_F(CollisionAreasTest, WallBoxesAndRedirects) {
    // The direction points from the field towards the wall. "in" is a velocity heading into the
    // wall and "out" the same velocity with that component turned back. The inner faces enclose a
    // field of 950 by 576: the bottom wall starts at 606 - 30 = 576 and the right one at 980 - 30
    // = 950.
    struct Case {
        engine::Vec2 dir, half, centre, in, out;
    };
    const Case cases[] = {
        {{0, -1}, {475, 30}, {475, -30}, {3, -4}, {3, 4}},
        {{0, 1}, {475, 30}, {475, 606}, {3, 4}, {3, -4}},
        {{-1, 0}, {90, 288}, {-90, 288}, {-3, 4}, {3, 4}},
        {{1, 0}, {30, 288}, {980, 288}, {3, 4}, {-3, 4}},
    };
    for (const Case& c : cases) {
        const Wall::Box box = Wall::box_for(c.dir);
        EXPECT_EQ(box.half_extents.x, c.half.x);
        EXPECT_EQ(box.half_extents.y, c.half.y);
        EXPECT_EQ(box.centre.x, c.centre.x);
        EXPECT_EQ(box.centre.y, c.centre.y);
        const Wall w(c.dir);
        EXPECT_EQ(w.redirect(c.in).x, c.out.x);
        EXPECT_EQ(w.redirect(c.in).y, c.out.y);
        EXPECT_EQ(w.redirect(c.out).y, c.out.y);  // already inward: kept
    }
    // A direction off the four axes redirects nothing, even for a velocity that heads along it.
    const Wall odd({0.6f, 0.8f});
    EXPECT_EQ(odd.redirect({3, 4}).y, 4.0f);
}

TEST_F(CollisionAreasTest, CastleDistanceIsHorizontal) {
    auto* castle = place<HitRange>("player", {100, 300});
    castle->castle = true;
    // The aim point takes x from the castle and y from the asker, so the distance here is 400 -
    // 100 = 300 with no vertical part.
    const engine::Vec2 aim = castle->real_global_position({400, 120});
    EXPECT_EQ(aim.x, 100.0f);
    EXPECT_EQ(aim.y, 120.0f);
}

}  // namespace
}  // namespace game
