/*
 * Checks a countdown timer that measures real time whatever the speed of the game. The fixture
 * puts timers under the root of a test tree and counts their timeouts, while the tests advance the
 * tree by a single step or by a stretch of seconds just short of and just past the expected
 * moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fakes/services_fixture.hpp"
#include "game/core/fixed_timer.hpp"

namespace {

class FixedTimerTest : public game::fakes::ServicesTest {
protected:
    // The returned timer belongs to the tree. The counting listener is connected here, so it is
    // registered before the listeners a test adds itself.
    game::FixedTimer* make_timer(double wait, bool one_shot = false) {
        auto* t = tree.root()->make_child<game::FixedTimer>();
        t->one_shot = one_shot;
        t->start(wait);
        t->timeout.connect([this] { ++fired; });
        return t;
    }
    int fired = 0;
};

TEST_F(FixedTimerTest, CountsRealTimeWhateverTheGameSpeed) {
    tree.set_time_scale(2.0);
    make_timer(5.0);
    tree.run_for(4.9);
    EXPECT_EQ(fired, 0);  // a scaled clock would have fired at 2.5 s
    tree.run_for(0.2);
    EXPECT_EQ(fired, 1);
}

TEST_F(FixedTimerTest, ALongFrameFiresOnceAndDropsTheExcess) {
    // Raised so that the step of 0.7 s is taken as one long frame.
    tree.max_frame_delta = 1.0;
    auto* t = make_timer(0.5);
    tree.step(0.7);
    EXPECT_EQ(fired, 1);
    // The 0.2 s beyond the wait is not carried over; the next round would otherwise have 0.3 s
    // left.
    EXPECT_DOUBLE_EQ(t->time_left(), 0.5);
}

TEST_F(FixedTimerTest, StopInsideTimeoutStaysStoppedStartReloadsFully) {
    auto* t = make_timer(0.5);
    auto conn = t->timeout.connect([t] { t->stop(); });
    tree.run_for(2.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(t->is_stopped());
    conn.disconnect();

    t->timeout.connect([t] { t->start(); });
    t->start();
    tree.run_for(0.51);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(t->is_stopped());
    // A start() from inside the timeout gives a full new wait of 0.5 s.
    EXPECT_NEAR(t->time_left(), 0.5, 1e-9);
}

// A wait that is not positive restarts the timer with the stored one, and a large one is capped:
// 10000 becomes 4096.
TEST_F(FixedTimerTest, StartKeepsWaitTimeForZeroOrNegative) {
    auto* t = make_timer(2.0);
    t->start(0.0);
    EXPECT_DOUBLE_EQ(t->wait_time(), 2.0);
    t->start(-3.0);
    EXPECT_DOUBLE_EQ(t->wait_time(), 2.0);
    t->start(3.0);
    EXPECT_DOUBLE_EQ(t->wait_time(), 3.0);
    t->set_wait_time(10000.0);
    EXPECT_DOUBLE_EQ(t->wait_time(), 4096.0);
}

TEST_F(FixedTimerTest, TimeScaleZeroStillCountsRealTime) {
    tree.set_time_scale(0.0);
    auto* t = make_timer(1.0);
    tree.run_for(1.1);
    EXPECT_EQ(fired, 1);
    // Getting real time back by dividing a scaled delta by the scale would give a value that is
    // not finite at scale 0.
    EXPECT_TRUE(std::isfinite(t->time_left()));
}

// The listener has to see the timer already stopped; if the stop came after the emit, it would
// undo a start() made by a listener.
TEST_F(FixedTimerTest, OneShotStopsBeforeItEmits) {
    auto* t = make_timer(0.3, true);
    bool stopped_when_emitted = false;
    t->timeout.connect([&] { stopped_when_emitted = t->is_stopped(); });
    tree.run_for(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(stopped_when_emitted);
}

TEST_F(FixedTimerTest, PausedFlagHoldsTheCountdown) {
    auto* t = make_timer(0.5);
    t->paused = true;
    tree.run_for(1.0);
    EXPECT_EQ(fired, 0);
    t->paused = false;
    tree.run_for(0.55);
    EXPECT_EQ(fired, 1);
}

// Counting the whole frame in each of the three steps would end the wait after about a third of a
// second.
TEST_F(FixedTimerTest, PhysicsModeCountsRealTimeOncePerFrame) {
    auto* t = tree.root()->make_child<game::FixedTimer>();
    t->timer_process_mode = game::FixedTimer::TimerProcessMode::PHYSICS;
    t->timeout.connect([this] { ++fired; });
    t->start(1.0);
    tree.set_time_scale(3.0);  // three physics steps a frame share the frame's real time
    tree.run_for(0.9);
    EXPECT_EQ(fired, 0);
    tree.run_for(0.15);
    EXPECT_EQ(fired, 1);
}

TEST_F(FixedTimerTest, AutoStartOnEnteringTheTree) {
    // The flag and the wait are set before the timer is added, because the countdown begins on
    // entering the tree.
    auto timer = std::make_unique<game::FixedTimer>();
    timer->auto_start = true;
    timer->set_wait_time(0.25);
    auto* t = tree.root()->add(std::move(timer));
    EXPECT_FALSE(t->is_stopped());
    EXPECT_DOUBLE_EQ(t->time_left(), 0.25);
    auto* plain = tree.root()->make_child<game::FixedTimer>();
    EXPECT_TRUE(plain->is_stopped());
}

}  // namespace
