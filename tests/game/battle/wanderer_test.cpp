/*
 * Walks one hero across a battle ground in simulated frames and checks how idling, strolling, the
 * wait timer and trips to the exit follow one another. The fixture builds the ground and steps the
 * tree before a test body runs; a test then makes a wanderer and calls do_action or move directly
 * instead of waiting for a random draw. Time passes only through step, so positions and timers
 * stand still between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/sprite_frames.hpp"
#include "engine/time/timer.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/wanderer.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"

namespace {

using game::GrassAndSand;
using game::Wanderer;
using game::svc;

class WandererTest : public game::fakes::ServicesTest {
protected:
    void SetUp() override {
        ground = tree.root()->make_child<GrassAndSand>(true, true);
        step(2);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) tree.step(1.0 / 60.0);
    }
    // Rounds up, so the run never falls short of the asked time: 0.5 s gives 30 frames, 0.51 s
    // gives 31.
    void run(double seconds) { step(static_cast<int>(std::ceil(seconds * 60.0))); }
    // A hero figure with an idle and a walk, strolling from the entry.
    Wanderer* wanderer(bool out = false, bool ready_ground = true) {
        auto frames = std::make_shared<engine::SpriteFrames>();
        frames->add_animation("idle", 5.0f, true);
        frames->add_frame("idle", 1, {0, 0, 40, 40});
        frames->add_animation("move", 10.0f, true);
        frames->add_frame("move", 1, {0, 0, 40, 40});
        auto* w = tree.root()->make_child<Wanderer>();
        auto* c = tree.root()->make_child<game::Character>();
        c->character_key = "Paladin";
        c->set_frames(frames);
        w->add_character(c, ready_ground ? ground : nullptr, out);
        return w;
    }
    // Lets the fade-in and the first walk end.
    void settle(Wanderer* w) {
        // Gives up silently after 1200 frames (20 s), so callers must assert the state they need.
        // A hero standing at the exit has a stopped timer and uses up the whole cap.
        for (int i = 0; i < 60 * 20 && (w->moving() || w->current_action() != "idle" || w->timer().is_stopped()); ++i)
            step(1);
    }
    GrassAndSand* ground = nullptr;
};

TEST_F(WandererTest, StrollsAtSlowSpeedAndDrawsItsNextActionAfterTwoToTenSeconds) {
    Wanderer* w = wanderer();
    settle(w);
    ASSERT_EQ(w->current_action(), "idle");
    EXPECT_GE(w->timer().wait_time(), Wanderer::MIN_WAIT);
    EXPECT_LE(w->timer().wait_time(), Wanderer::MAX_WAIT);

    const engine::Vec2 from = w->character()->position();
    w->do_action("move");
    ASSERT_TRUE(w->moving());
    EXPECT_GE(w->speed(), Wanderer::SLOW_MOVE * 0.8);
    EXPECT_LE(w->speed(), Wanderer::SLOW_MOVE * 1.2);
    // Read while the walk is fresh, so the arrival check compares with the planned end.
    const engine::Vec2 goal = w->path().back();
    EXPECT_TRUE(w->timer().is_stopped());  // no action timer while walking
    run(0.5);
    const engine::Vec2 mid = w->character()->position();
    // This is the straight-line distance after 30 frames; at a speed of 40 it should be 20, give
    // or take 2.
    EXPECT_NEAR(std::hypot(mid.x - from.x, mid.y - from.y), w->speed() * 0.5, w->speed() * 0.05);
    settle(w);
    EXPECT_EQ(w->character()->position(), goal);
    EXPECT_FALSE(w->timer().is_stopped());
    EXPECT_GE(goal.x, GrassAndSand::START.x - 20);
    EXPECT_LE(goal.x, GrassAndSand::END.x + 20);
}

TEST_F(WandererTest, SettingOffMakesMoveDoNothing) {
    Wanderer* w = wanderer();
    settle(w);
    // Switched off only after settling, so the refused move meets an idle hero whose timer already
    // runs.
    svc().global.wanderers = false;
    const engine::Vec2 at = w->character()->position();
    w->do_action("move");
    EXPECT_FALSE(w->moving());
    EXPECT_FALSE(w->timer().is_stopped());  // waits another 2 to 10 s
    run(0.5);
    EXPECT_EQ(w->character()->position(), at);
    svc().signals.show_wanderers_signal.emit(false);
    EXPECT_FALSE(w->character()->is_visible());
    svc().global.wanderers = true;
    svc().signals.show_wanderers_signal.emit(true);
    EXPECT_TRUE(w->character()->is_visible());
}

TEST_F(WandererTest, MissionHurriesToTheExitWaitsAndComesBack) {
    Wanderer* w = wanderer();
    settle(w);
    w->do_action("move");
    step(5);
    w->move(true);  // replaces the stroll at once
    EXPECT_TRUE(w->out());
    EXPECT_GE(w->speed(), 200.0);
    EXPECT_LE(w->speed(), 300.0);
    settle(w);
    for (int i = 0; i < 60 * 20 && w->moving(); ++i) step(1);
    EXPECT_EQ(w->character()->position(), ground->out_end);
    EXPECT_TRUE(w->timer().is_stopped());  // stands at the exit, no timer
    // Twelve seconds outlast the longest idle wait of 10 s, so a timer left running would have
    // drawn an action by now.
    run(12.0);
    EXPECT_EQ(w->character()->position(), ground->out_end);

    w->move(false);
    EXPECT_FALSE(w->out());
    EXPECT_GE(w->speed(), 200.0);
    for (int i = 0; i < 60 * 20 && w->moving(); ++i) step(1);
    EXPECT_FALSE(w->timer().is_stopped());  // the idle cycle again
}

TEST_F(WandererTest, NoPathLeavesTheHeroIdle) {
    auto* bare = tree.root()->make_child<GrassAndSand>(false, true);  // no walking area
    // wanderer() reads this member, so replacing it hands the new hero the bare ground; the one
    // from SetUp stays in the tree.
    ground = bare;
    Wanderer* w = wanderer();
    run(0.5);
    EXPECT_FALSE(w->moving());
    EXPECT_EQ(w->current_action(), "idle");
    EXPECT_FALSE(w->timer().is_stopped());
}

}  // namespace
