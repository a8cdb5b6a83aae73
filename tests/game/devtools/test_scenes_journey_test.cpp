// The small test scenes as a developer reaches them: from the debug buttons of the running game's
// HUD, through their loaders, and back to the main scene with their Exit buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/line_2d.hpp"
#include "engine/ui/button.hpp"
#include "fakes/main_scene_journey.hpp"
#include "game/core/debug_label.hpp"
#include "game/core/save_json.hpp"
#include "game/devtools/small_test_scenes.hpp"
#include "game/devtools/sprites_test.hpp"
#include "game/devtools/test_scenes.hpp"
#include "game/combat/status.hpp"
#include "game/skills/bullet.hpp"

namespace game {
namespace {

class TestScenesJourney : public fakes::MainSceneJourney<> {
protected:
    // Clicks a debug button of the HUD and waits for its scene.
    template <class T>
    T* open(const char* button, std::string_view scene) {
        // The rows stand closed behind their switch.
        if (auto* rows = hud<engine::Control>("Main/DebugButtons/Rows"); rows && !rows->is_visible())
            [&] { ASSERT_TRUE(click(hud<engine::Button>("Main/DebugButtons/Switch"))); }();
        [&] { ASSERT_TRUE(click(hud<engine::Button>(std::string("Main/DebugButtons/Rows/Row3/") + button))) << button; }();
        if (!until([&] { return scene_name() == scene; }, 10.0)) return nullptr;
        return dynamic_cast<T*>(tree.current_scene());
    }
    // The scene's Exit button leads back to the running game.
    void leave() {
        auto* exit = tree.current_scene()->get_node_as<engine::Button>("UI/Bar/Exit");
        ASSERT_TRUE(click(exit));
        EXPECT_TRUE(until([this] { return in_main_scene(); }, 30.0)) << scene_name();
        ASSERT_TRUE(main_ready());
    }
};

TEST_F(TestScenesJourney, EachSmallTestSceneOpensFromTheDebugHudAndLeadsBack) {
    start(true);
    ASSERT_TRUE(main_ready());
    // The status line of debug runs stands in the corner of the HUD and counts.
    auto* label = hud<engine::Node>("Main/DebugCorner/DebugLine")->get_node_as<DebugLabel>("DebugLabel");
    ASSERT_NE(label, nullptr);
    run(0.2);
    EXPECT_TRUE(label->text().starts_with("DEBUG|FPS") || label->text().starts_with("NORMAL|FPS")) << label->text();

    // The bouncing bullet: five bounces, then the sixth wall ends it.
    auto* bullets = open<BulletTest>("Bullet", TestScenes::BULLET_TEST);
    ASSERT_NE(bullets, nullptr);
    ASSERT_TRUE(until([&] { return bullets->status().ends_with("done"); }, 30.0)) << bullets->status();
    EXPECT_EQ(bullets->bounces(), BulletTest::BOUNCE_MAX);
    EXPECT_EQ(bullets->status(), "bounces 5, done");
    leave();

    // The weighted draw and the swipe curve.
    log.prints();
    auto* curve = open<CurveTest>("Curve", TestScenes::CURVE_TEST);
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(until([&] { return curve->steps_done() == CurveTest::STEPS; }, 3.0));
    EXPECT_EQ(curve->curve().count, 2);
    EXPECT_EQ(curve->line()->points(), curve->curve().points());
    Json counts;
    for (const std::string& line : log.prints())
        if (line.starts_with("{\"a\":")) counts = Json::parse(line);
    ASSERT_TRUE(counts.is_object()) << "the draw counts are printed";
    EXPECT_EQ(counts["a"], 0);
    EXPECT_EQ(counts["d"], 0) << "a negative weight is never drawn";
    EXPECT_EQ(counts["f"], 0);
    const int b = counts["b"], c = counts["c"], e = counts["e"];
    EXPECT_EQ(b + c + e, 100000);
    // Weights 1, 3 and 6 of 10, well inside what 100000 draws allow.
    EXPECT_NEAR(b, 10000, 1000);
    EXPECT_NEAR(c, 30000, 1500);
    EXPECT_NEAR(e, 60000, 1500);
    leave();

    // The pool under stress hands out mostly old sprites once the first ones have fallen.
    auto* sprites = open<SpritesTest>("Sprites", TestScenes::SPRITES_TEST);
    ASSERT_NE(sprites, nullptr);
    run(2.0);
    EXPECT_GT(sprites->taken(), 5000);
    EXPECT_GT(sprites->hit_rate(), 0.3);
    leave();
}

TEST_F(TestScenesJourney, AReleaseRunHasNeitherTheTestScenesNorTheStatusLine) {
    start(false);
    svc().global.debug_build = false;
    ASSERT_TRUE(main_ready());
    EXPECT_EQ(hud<engine::Node>("Main/DebugCorner"), nullptr);
    EXPECT_FALSE(TestScenes::open(TestScenes::BULLET_TEST_LOADER));
    EXPECT_TRUE(in_main_scene());
}

}  // namespace
}  // namespace game
