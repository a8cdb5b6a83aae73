/*
 * Plays small battlefield props (portal, shadow, hint, gate, logo) in a scene tree stepped by hand
 * at 60 frames a second. The portal's calls are coroutines: a test starts one with a lambda that
 * sets a flag after the await, then steps the tree until the flag is up or a frame limit is
 * reached. Expected times are therefore counted in steps.
 */
#include <gtest/gtest.h>

#include "engine/time/task.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/hint.hpp"
#include "game/battle/oval.hpp"
#include "game/battle/portal.hpp"
#include "game/battle/portal_gate.hpp"
#include "game/battle/quarn_logo.hpp"
#include "game/battle/weather.hpp"
#include "game/core/achievements.hpp"
#include "game/core/global.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using game::svc;

class PropsTest : public game::fakes::ServicesTest {
protected:
    // One step is a sixtieth of a second, so a picture of a 12 fps animation lasts five steps.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tree.step(1.0 / 60.0);
    }
};

TEST_F(PropsTest, PortalOpensOnceFlashesPerMonsterAndClosesAfterTwoSwirls) {
    auto* portal = tree.root()->make_child<game::Portal>();
    step();
    EXPECT_FALSE(portal->is_visible());
    bool through = false;
    engine::run(portal, [&]() -> engine::Task {
        co_await portal->summon(true);
        through = true;
    });
    // No step lies between the start and this check: the coroutine runs to its first wait at once.
    EXPECT_EQ(portal->animation(), "show");
    int frames = 0;
    while (!through && frames < 120) step(), ++frames;
    ASSERT_TRUE(through);
    // 6 * 60 / 12 is 30 steps, less one for rounding at the edges. The loop's limit of 120 steps
    // keeps a portal that never opens from hanging the test.
    EXPECT_GE(frames, 6 * 60 / 12 - 1);  // after the opening's six frames at 12 fps
    EXPECT_EQ(portal->animation(), "summon");
    EXPECT_EQ(portal->right().animation(), "summon");
    step(17);
    EXPECT_GT(portal->scale().x, 1.1f);  // the boss flash grows it by a fifth
    EXPECT_GT(portal->modulate().r, 2.0f);
    step(20);
    EXPECT_FLOAT_EQ(portal->scale().x, 1.0f);
    EXPECT_EQ(portal->modulate(), engine::colors::kWhite);

    // Open: the next monster flashes at once, without the opening again.
    through = false;
    engine::run(portal, [&]() -> engine::Task {
        co_await portal->summon(false);
        through = true;
    });
    EXPECT_EQ(portal->animation(), "summon");
    step(2);
    EXPECT_TRUE(through);

    bool closed = false;
    engine::run(portal, [&]() -> engine::Task {
        co_await portal->stop_summon();
        closed = true;
    });
    step(2);
    EXPECT_EQ(portal->animation(), "hide");
    for (int i = 0; i < 60 && !closed; ++i) step();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(portal->is_visible());

    // Closing one still opening first finishes the opening and two swirls.
    closed = false;
    // Started without waiting for it; two steps later the portal is still in its opening when the
    // close is asked for.
    engine::start(portal, portal->summon(false));
    step(2);
    engine::run(portal, [&]() -> engine::Task {
        co_await portal->stop_summon();
        closed = true;
    });
    int close_frames = 0;
    while (!closed && close_frames < 240) step(), ++close_frames;
    EXPECT_TRUE(closed);
    // 26 pictures of five steps are 130, less 10 of slack: at least 120 steps, half of the loop's
    // limit.
    EXPECT_GE(close_frames, (4 + 16 + 6) * 5 - 10);  // rest of "show", 2 x "summon", "hide"
}

TEST_F(PropsTest, ShadowFollowsNightOnlyInTheRunningScene) {
    auto* oval = tree.root()->make_child<game::Oval>();
    // Never added to the tree, so the change of day must leave its alpha at 1.
    game::Oval outside;
    svc().global_tree.set_row("day_night", {1.0, 0.0, false});
    svc().weather.change_day();
    // 61 steps are just over a second, which lets the fade reach its end value.
    step(61);
    EXPECT_FLOAT_EQ(oval->modulate().a, game::Oval::NIGHT_ALPHA);
    EXPECT_FLOAT_EQ(outside.modulate().a, 1.0f);
    svc().weather.set_day_night(false);  // display off: by day again
    step(61);
    EXPECT_FLOAT_EQ(oval->modulate().a, 1.0f);
    EXPECT_EQ(oval->shadow().self_modulate(), game::Oval::COLOR);
}

TEST_F(PropsTest, HintShakesInRealTimeAndGateScalesFlat) {
    auto* hint = tree.root()->make_child<game::Hint>();
    svc().global.set_speed_scale(2.0);
    hint->show_hint(true);
    EXPECT_TRUE(hint->is_visible());
    // Half the animation speed cancels the doubled game speed: 2.0 * 0.5 = 1.
    EXPECT_DOUBLE_EQ(hint->animation_speed(), 0.5);
    hint->show_hint(false);
    EXPECT_FALSE(hint->shaking());

    auto* gate = tree.root()->make_child<game::PortalGate>();
    gate->set_new_scale({2.0f, 2.0f});
    EXPECT_EQ(gate->scale(), (engine::Vec2{2.0f, 0.6f}));
}

TEST_F(PropsTest, LogoClickGrantsItsAchievement) {
    auto* logo = tree.root()->make_child<game::QuarnLogo>();
    logo->on_button_pressed();
    EXPECT_TRUE(svc().achievements.unlocked("FIND_QUARN"));
}

}  // namespace
