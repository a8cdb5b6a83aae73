/*
 * Checks the engine's Timer by stepping a SceneTree by hand, mostly in fixed frames, so that a
 * length in seconds becomes a known count of frames. The fixture hangs one timer under the root
 * and counts its timeouts; tests start it, step the tree and compare that count, the time left or
 * the number of the firing frame. Two parameterized suites reuse the fixture for a paused tree and
 * for the clocks a timer can follow.
 */
#include "engine/time/timer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

// At this length 0.5 s is 30 frames and 0.1 s is 6, which is where the frame counts below come
// from.
constexpr double kFrame = 1.0 / 60.0;

struct TimerFixture : ::testing::Test {
    SceneTree tree;
    Timer* timer = nullptr;
    int timeouts = 0;

    void SetUp() override {
        tree.max_frame_delta = 1.0;  // long frames on purpose
        timer = tree.root()->make_child<Timer>();
        timer->timeout.connect([this] { ++timeouts; });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(kFrame);
    }
    // Returns the 1-based number of the frame that fired, or -1 when limit frames pass without a
    // timeout. The count is compared with its value on entry, so a second call measures from the
    // end of the first.
    int frames_until_timeout(int limit = 200) {
        const int before = timeouts;
        for (int i = 1; i <= limit; ++i) {
            tree.step(kFrame);
            if (timeouts != before) return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(TimerFixture, OvershootingFrameFiresOnceAndReloadsTheFullWait) {
    timer->start(0.5);
    tree.step(0.7);
    EXPECT_EQ(timeouts, 1);
    EXPECT_DOUBLE_EQ(timer->time_left(), 0.5);  // the 0.2 s excess is dropped
    // Leaves 0.05 s of the reloaded 0.5 s. Had the 0.2 s excess been carried over, 0.3 s would be
    // left and this step would already fire.
    tree.step(0.45);
    EXPECT_EQ(timeouts, 1);
    tree.step(0.05);
    EXPECT_EQ(timeouts, 2);
    tree.step(3.0);  // far past several periods: still one
    EXPECT_EQ(timeouts, 3);
    EXPECT_FALSE(timer->is_stopped());
}

TEST_F(TimerFixture, OneShotStopsBeforeItsTimeout) {
    timer->set_one_shot(true);
    bool stopped_in_handler = false;
    timer->timeout.connect([&] { stopped_in_handler = timer->is_stopped(); });
    timer->start(0.1);
    frames(30);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(stopped_in_handler);
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_EQ(timer->time_left(), 0.0);
}

TEST_F(TimerFixture, HandlerStopHoldsAndHandlerStartRunsAFullCountdown) {
    timer->start(0.1);
    auto stopper = timer->timeout.connect([&] { timer->stop(); });
    frames(6);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(timer->is_stopped());
    frames(30);
    EXPECT_EQ(timeouts, 1);

    stopper.disconnect();
    timer->timeout.connect([&] { timer->start(0.3); }, kOneShot);
    timer->start(0.1);
    // The sixth frame fires and the handler restarts the timer inside that same step; the frame's
    // delta is not taken off the new countdown.
    frames(6);
    EXPECT_EQ(timeouts, 2);
    EXPECT_FALSE(timer->is_stopped());
    EXPECT_DOUBLE_EQ(timer->time_left(), 0.3);
}

TEST_F(TimerFixture, StartWithoutAPositiveLengthKeepsTheWaitTime) {
    timer->set_wait_time(0.4);
    // Zero and negative lengths stand for the stored wait time, yet the countdown still restarts
    // at its full 0.4 s.
    for (double seconds : {0.0, -1.0, -0.01}) {
        timer->start(seconds);
        EXPECT_DOUBLE_EQ(timer->wait_time(), 0.4);
        EXPECT_DOUBLE_EQ(timer->time_left(), 0.4);
    }
    timer->start(0.2);
    EXPECT_DOUBLE_EQ(timer->wait_time(), 0.2);
    timer->set_wait_time(0);
    EXPECT_DOUBLE_EQ(timer->wait_time(), Timer::kMinWaitTime);
}

TEST_F(TimerFixture, WaitTimeChangedWhileRunningAppliesFromTheNextReload) {
    timer->start(0.5);
    // Ten of the 30 frames are used up, so 20 remain; after the reload 0.25 s makes 15.
    frames(10);
    timer->set_wait_time(0.25);
    EXPECT_EQ(frames_until_timeout(), 20);  // the running countdown keeps its end
    EXPECT_EQ(frames_until_timeout(), 15);
}

TEST_F(TimerFixture, StopKeepsTimeLeftAndPausedFlagHoldsTheCountdown) {
    timer->start(0.5);
    frames(15);
    timer->stop();
    const double left = timer->time_left();
    EXPECT_NEAR(left, 0.25, 1e-9);
    frames(60);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(timer->time_left(), left);

    // Starts over from the stored 0.5 s and not from the 0.25 s left by stop, hence 30 frames at
    // the end.
    timer->start();
    timer->set_paused(true);
    frames(60);
    EXPECT_EQ(timeouts, 0);
    EXPECT_DOUBLE_EQ(timer->time_left(), 0.5);
    timer->set_paused(false);
    EXPECT_EQ(frames_until_timeout(), 30);
}

TEST_F(TimerFixture, AutostartStartsOnEnteringTheTree) {
    auto loose = std::make_unique<Timer>("auto");
    loose->set_autostart(true);
    loose->set_wait_time(0.2);
    EXPECT_TRUE(loose->is_stopped());
    Timer* t = tree.root()->add(std::move(loose));
    EXPECT_FALSE(t->is_stopped());
    int fired = 0;
    t->timeout.connect([&] { ++fired; });
    frames(12);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerFixture, TimerFreedByItsOwnHandlerIsSafe) {
    timer->start(0.1);
    timer->timeout.connect([&] { timer->detach(); });  // deletes the timer inside its emit
    // The timeout comes on frame 6; the other four step a tree whose timer is gone. From then on
    // the timer pointer dangles, so the checks use the counter and the root.
    frames(10);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

struct TimerPauseCase {
    const char* name;
    ProcessMode mode;
    bool fires_while_paused;
};

class TimerPause : public TimerFixture, public ::testing::WithParamInterface<TimerPauseCase> {};

TEST_P(TimerPause, CountsWhilePausedOnlyWhenItsNodeProcesses) {
    timer->set_process_mode(GetParam().mode);
    timer->start(0.25);
    tree.set_paused(true);
    // 15 frames reach the first timeout and 30 the second, so 20 gives exactly one for a timer
    // that counts.
    frames(20);
    EXPECT_EQ(timeouts, GetParam().fires_while_paused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimerPause,
                         ::testing::Values(TimerPauseCase{"Inherit", ProcessMode::Inherit, false},
                                           TimerPauseCase{"Pausable", ProcessMode::Pausable, false},
                                           TimerPauseCase{"Always", ProcessMode::Always, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimerClockCase {
    const char* name;
    TimerProcessCallback callback;
    bool ignore_time_scale;
    double time_scale;
    int expected_frames;  // for a 0.5 s timer at 60 frames a second; -1: never
};

class TimerClock : public TimerFixture, public ::testing::WithParamInterface<TimerClockCase> {};

TEST_P(TimerClock, FollowsGameOrRealTime) {
    const TimerClockCase& c = GetParam();
    timer->set_process_callback(c.callback);
    timer->set_ignore_time_scale(c.ignore_time_scale);
    tree.set_time_scale(c.time_scale);
    timer->start(0.5);
    // At time scale 2 a frame counts for 1/30 s, so 0.5 s passes in 15 frames, while a timer that
    // ignores the scale still takes 30. The limit of 120 frames is 2 s, four times the length.
    EXPECT_EQ(frames_until_timeout(120), c.expected_frames);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TimerClock,
    ::testing::Values(TimerClockCase{"IdleGame", TimerProcessCallback::Idle, false, 1.0, 30},
                      TimerClockCase{"IdleGameDouble", TimerProcessCallback::Idle, false, 2.0, 15},
                      TimerClockCase{"IdleGameFrozen", TimerProcessCallback::Idle, false, 0.0, -1},
                      TimerClockCase{"IdleRealDouble", TimerProcessCallback::Idle, true, 2.0, 30},
                      TimerClockCase{"IdleRealFrozenGame", TimerProcessCallback::Idle, true, 0.0, 30},
                      TimerClockCase{"PhysicsGame", TimerProcessCallback::Physics, false, 1.0, 30},
                      TimerClockCase{"PhysicsGameDouble", TimerProcessCallback::Physics, false, 2.0, 15},
                      TimerClockCase{"PhysicsRealDouble", TimerProcessCallback::Physics, true, 2.0, 30},
                      // Physics steps stop with game time, and a physics timer with them.
                      TimerClockCase{"PhysicsRealFrozenGame", TimerProcessCallback::Physics, true, 0.0, -1}),
    [](const auto& info) { return std::string(info.param.name); });
