/*
 * Runs the logic of the developer scenes without a window: the sprite pool under load, the start
 * values of one falling sprite, the weighted draw and the swipe curve. The pool test builds the
 * real scene and lets simulated time pass, while the others call the objects directly. Random
 * parts are seeded or checked within a tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/saved_curve.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/save_json.hpp"
#include "game/core/util.hpp"
#include "game/devtools/sprites_test.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

class SceneToolsTest : public fakes::ServicesTest {};

// The pool stress scene: a warm scene reuses its sprites and the pool never holds past its cap.
TEST_F(SceneToolsTest, SpritesComeBackToTheirPool) {
    auto* scene = tree.root()->make_child<SpritesTest>();
    tree.run_for(0.5);
    const std::int64_t made_early = scene->made();
    EXPECT_EQ(made_early, scene->taken()) << "nothing has fallen yet, so every sprite is new";
    tree.run_for(2.0);
    // 0.5 s and 2.0 s at 60 frames a second make 150 frames. SIZE sprites are taken per second, so
    // about 2.5 times SIZE by now, give or take two.
    const int frames = 150;
    EXPECT_NEAR(static_cast<double>(scene->taken()), SpritesTest::SIZE * frames / 60.0, 2.0);
    EXPECT_LE(scene->made(), SpritesTest::SIZE);
    // With 2.5 times SIZE taken and at most SIZE made, about 1.5 of every 2.5 sprites must be
    // reused, which is 60 percent.
    EXPECT_GT(scene->hit_rate(), 0.5);
    EXPECT_LE(svc().pool.idle_count(RecycleSprite::KEY), SpritesTest::SIZE);
    EXPECT_EQ(svc().pool.max_amount(RecycleSprite::KEY), SpritesTest::SIZE);
    for (std::size_t i = 0; i < scene->child_count(); ++i) {
        const auto* s = dynamic_cast<const RecycleSprite*>(scene->child(i));
        ASSERT_NE(s, nullptr);
        // A sprite that is still a child has not fallen past TARGET; those that did have left the
        // scene.
        EXPECT_LE(s->position().y, RecycleSprite::TARGET);
    }
}

TEST_F(SceneToolsTest, FallingSpriteTintAndDrift) {
    engine::Random rng;
    rng.set_seed(3);
    const std::pair<float, engine::Color> starts[] = {
        {301.0f, RecycleSprite::COLORS[1]}, {602.0f, RecycleSprite::COLORS[2]}, {903.0f, RecycleSprite::COLORS[0]}};
    for (const auto& [x, color] : starts) {
        RecycleSprite s;
        s.start({x, 50.0f}, rng);
        EXPECT_EQ(s.modulate(), color) << x;
        // start shifts the sprite sideways by up to 50, so x_diff is compared with the resulting
        // position and not with the x passed in.
        EXPECT_NEAR(s.position().x, x, 50.0f);
        EXPECT_FLOAT_EQ(s.x_diff(), 1000.0f - s.position().x);
    }
}

// The weighted-draw self-test and the swipe curve of the curve scene, run headless.
TEST_F(SceneToolsTest, WeightedDrawSelfTestAndSwipeCurve) {
    debug_display_on();
    engine::global_random().set_seed(99);
    Util::random_test();
    const std::vector<std::string> printed = log.prints();
    ASSERT_EQ(printed.size(), 1u);
    const Json counts = Json::parse(printed[0]);
    // Weights 0, 1, 3, -100, 6, 0: only b, c and e are drawn, about 1 : 3 : 6.
    EXPECT_EQ(counts["a"], 0);
    EXPECT_EQ(counts["d"], 0);
    EXPECT_EQ(counts["f"], 0);
    EXPECT_EQ(counts["b"].get<int>() + counts["c"].get<int>() + counts["e"].get<int>(), 100000);
    // Weight 6 of 1 + 3 + 6 = 10 is a share of 0.6, and the tolerance allows 1000 draws either
    // way.
    EXPECT_NEAR(counts["e"].get<int>() / 100000.0, 0.6, 0.01);

    SavedCurve curve;
    // The third point equals the first on purpose: a repeated point must be kept as a control
    // point of its own.
    for (engine::Vec2 p : {engine::Vec2{55, 100}, engine::Vec2{50, 150}, engine::Vec2{55, 100}}) {
        curve.add_point(p);
        ASSERT_FALSE(curve.points().empty());
        EXPECT_EQ(curve.points().back(), p);
    }
    EXPECT_EQ(curve.control_points().size(), 3u);
    curve.remove_first();
    EXPECT_EQ(curve.control_points().size(), 2u);
    EXPECT_EQ(curve.points().front(), (engine::Vec2{50, 150}));
}

}  // namespace
}  // namespace game
