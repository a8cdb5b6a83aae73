/*
 * Checks the easing curves as plain functions, then the tweens that use them, by stepping a
 * SceneTree in fixed frames. A tween is created for a node, given a sequence of steps and moved on
 * as the tree is stepped; tests watch it through its signals and through values its setters write,
 * usually the fixture's x. Steps follow one another unless joined in parallel, and time left over
 * in a frame passes into the next step. Loops, kill, pause modes, time scales and the life of the
 * node decide when a tween runs or ends.
 */
#include "engine/time/tween.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/easing.hpp"
#include "engine/time/task.hpp"
#include "engine/io/error_capture.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct TweenFixture : ::testing::Test {
    SceneTree tree;
    // Uses tree in its initializer, so it has to stay declared after it: members are initialized
    // in declaration order.
    Node* node = tree.root()->make_child<Node>("sprite");
    double x = 0.0;

    std::function<double()> get_x() {
        return [this] { return x; };
    }
    std::function<void(double)> set_x() {
        return [this](double v) { x = v; };
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(kFrame);
    }
};

}  // namespace

// --- curves -------------------------------------------------------------------------------

constexpr TransitionType kAllTransitions[] = {
    TransitionType::Linear, TransitionType::Sine,  TransitionType::Quad, TransitionType::Cubic,
    TransitionType::Quart,  TransitionType::Quint, TransitionType::Expo, TransitionType::Circ,
    TransitionType::Back,   TransitionType::Elastic, TransitionType::Bounce};
constexpr EaseType kAllEases[] = {EaseType::In, EaseType::Out, EaseType::InOut, EaseType::OutIn};

TEST(Transition, EveryCurveRunsFromZeroToOneAndSymmetricOnesMeetAtHalf) {
    for (TransitionType trans : kAllTransitions) {
        for (EaseType ease : kAllEases) {
            SCOPED_TRACE(::testing::Message() << "trans " << int(trans) << " ease " << int(ease));
            EXPECT_NEAR(transition(trans, ease, 0.0), 0.0, 1e-9);
            EXPECT_NEAR(transition(trans, ease, 1.0), 1.0, 1e-9);
            EXPECT_NEAR(transition(trans, ease, -0.5), 0.0, 1e-9);  // clamped
            EXPECT_NEAR(transition(trans, ease, 1.5), 1.0, 1e-9);
            // Both two-part eases join their halves at time 0.5, so the value there is 0.5 even
            // for curves that overshoot.
            if (ease == EaseType::InOut || ease == EaseType::OutIn) {
                EXPECT_NEAR(transition(trans, ease, 0.5), 0.5, 1e-9);
            }
        }
    }
}

struct MidCase {
    TransitionType trans;
    double in_at_half;
    double out_at_half;
    double in_at_quarter;
};

// The expected numbers follow from the curve formulas: cubic In at 0.5 is 0.5 cubed, 0.125; sine
// is 1 - cos(pi/4), 0.2929; expo is 2 to the power -5, 0.03125. Back and elastic dip below 0 on
// the way in and so exceed 1 on the way out.
TEST(Transition, MidpointsMatchThePennerCurves) {
    const MidCase cases[] = {
        {TransitionType::Linear, 0.5, 0.5, 0.25},
        {TransitionType::Sine, 0.2928932188, 0.7071067812, 0.0761204675},
        {TransitionType::Quad, 0.25, 0.75, 0.0625},
        {TransitionType::Cubic, 0.125, 0.875, 0.015625},
        {TransitionType::Quart, 0.0625, 0.9375, 0.00390625},
        {TransitionType::Quint, 0.03125, 0.96875, 0.0009765625},
        {TransitionType::Expo, 0.03125, 0.96875, 0.0055242717},
        {TransitionType::Circ, 0.1339745962, 0.8660254038, 0.0317541634},
        {TransitionType::Back, -0.0876975, 1.0876975, -0.0641365625},
        {TransitionType::Elastic, -0.015625, 1.015625, -0.0055242717},
        {TransitionType::Bounce, 0.234375, 0.765625, 0.02734375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.trans));
        EXPECT_NEAR(transition(c.trans, EaseType::In, 0.5), c.in_at_half, 1e-7);
        EXPECT_NEAR(transition(c.trans, EaseType::Out, 0.5), c.out_at_half, 1e-7);
        EXPECT_NEAR(transition(c.trans, EaseType::In, 0.25), c.in_at_quarter, 1e-7);
        // Out mirrors In; the halves of in-out and out-in are the curves squeezed.
        EXPECT_NEAR(transition(c.trans, EaseType::Out, 0.75), 1.0 - c.in_at_quarter, 1e-7);
        // In-out at 0.25 is the In curve at 0.5, at half height: quad gives 0.25 / 2 = 0.125. Back
        // and elastic are left out because this does not hold for them.
        if (c.trans != TransitionType::Back && c.trans != TransitionType::Elastic) {
            EXPECT_NEAR(transition(c.trans, EaseType::InOut, 0.25), c.in_at_half / 2, 1e-7);
        }
        EXPECT_NEAR(transition(c.trans, EaseType::OutIn, 0.25), c.out_at_half / 2, 1e-7);
    }
    // Back and elastic use their own in-out constants.
    EXPECT_NEAR(transition(TransitionType::Back, EaseType::InOut, 0.25), -0.09968184375, 1e-7);
    EXPECT_NEAR(transition(TransitionType::Elastic, EaseType::InOut, 0.25), 0.0119694444, 1e-7);
}

TEST(Ease, CurveParameterPicksTheShape) {
    struct Case {
        double t, curve, expected;
    } cases[] = {
        {0.5, 1.0, 0.5},   {0.5, 2.0, 0.25},   {0.5, 0.5, 0.75},  {0.25, -2.0, 0.125},
        {0.75, -2.0, 0.875}, {0.5, -2.0, 0.5}, {0.3, 0.0, 0.0},   {1.5, 2.0, 1.0},
        {-1.0, 2.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.t, c.curve), c.expected, 1e-12) << c.t << " " << c.curve;
}

// --- running --------------------------------------------------------------------------------

TEST_F(TweenFixture, PropertyMovesOverItsDurationAndEndsExactly) {
    auto tween = create_tween(node);
    int finished = 0;
    tween->finished.connect([&] { ++finished; });
    tween->tween_property(set_x(), 0.0, 10.0, 1.0);
    frames(30);
    EXPECT_NEAR(x, 5.0, 1e-9);
    EXPECT_TRUE(tween->is_running());
    frames(30);
    // Exact, unlike the check half way: the end value arrives without the rounding left by sixty
    // additions of 1/60.
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_running());
    frames(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenFixture, EveryValueTypeInterpolates) {
    float f = 0;
    Vec2 v;
    Color c;
    auto tween = create_tween(node);
    // Puts the three tweeners into one step; one after another they would need 1.5 s, and 15
    // frames would move f alone.
    tween->set_parallel();
    tween->tween_property<float>([&](float n) { f = n; }, 2.0f, 4.0f, 0.5);
    tween->tween_property<Vec2>([&](Vec2 n) { v = n; }, Vec2{0, 10}, Vec2{10, 0}, 0.5);
    tween->tween_method<Color>([&](Color n) { c = n; }, Color{0, 0, 0, 0}, Color{1, 0.5f, 0, 1}, 0.5);
    frames(15);
    EXPECT_NEAR(f, 3.0f, 1e-5);
    EXPECT_NEAR(v.x, 5.0f, 1e-5);
    EXPECT_NEAR(v.y, 5.0f, 1e-5);
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.g, 0.25f, 1e-5);
    EXPECT_NEAR(c.a, 0.5f, 1e-5);
}

TEST_F(TweenFixture, SequenceReadsTheCurrentValueWhenItsStepBegins) {
    auto tween = create_tween(node);
    std::vector<double> at_step_end;
    tween->step_finished.connect([&](int) { at_step_end.push_back(x); });
    tween->tween_property(get_x(), set_x(), 10.0, 0.5);
    tween->tween_callback([&] { x = 100.0; });
    // The start is read when this step begins, after the callback, so it is 100 and the relative
    // target is 105. Read at setup it would be 0.
    tween->tween_property(get_x(), set_x(), 5.0, 0.5).as_relative().set_trans(TransitionType::Quad);
    tween->tween_property(get_x(), set_x(), 0.0, 0.5).from(50.0).set_ease(EaseType::In);
    frames(15);
    EXPECT_NEAR(x, 5.0, 1e-9);
    frames(30);  // the callback ran at 0.5 s, in the frame the first step ended
    EXPECT_NEAR(x, 102.5, 1e-9);  // quad in-out is half way at half time
    frames(30);
    EXPECT_NEAR(x, 25.0, 1e-9);  // linear ignores the ease
    frames(15);
    EXPECT_EQ(at_step_end, (std::vector<double>{10.0, 100.0, 105.0, 0.0}));
    EXPECT_FALSE(tween->is_running());
}

TEST_F(TweenFixture, ParallelStepsWaitForTheirLongestTweener) {
    std::vector<std::string> log;
    auto tween = create_tween(node);
    tween->step_finished.connect([&](int i) { log.push_back("step " + std::to_string(i)); });
    tween->finished.connect([&] { log.push_back("finished"); });
    tween->tween_interval(0.5);
    tween->parallel().tween_callback([&] { log.push_back("joined a"); }).set_delay(0.25);
    tween->tween_callback([&] { log.push_back("b"); });  // a step of its own
    tween->set_parallel();  // joins b's step
    tween->tween_callback([&] { log.push_back("c"); }).set_delay(0.1);
    tween->tween_callback([&] { log.push_back("d"); });
    // chain() leaves the parallel mode for this tweener, so e waits for c, the longest of the step
    // before.
    tween->chain().tween_callback([&] { log.push_back("e"); });
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"joined a"}));
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"joined a", "step 0", "b", "d"}));
    // The 0.1 s delay of c ends on frame 36. d was added after c but has no delay, so it logged
    // first; step 1 ends with c, and e and finished follow in the same frame.
    frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"joined a", "step 0", "b", "d", "c", "step 1", "e", "step 2",
                                             "finished"}));
}

TEST_F(TweenFixture, LongFrameCarriesTimeIntoTheNextSteps) {
    tree.max_frame_delta = 1.0;
    std::vector<std::string> log;
    auto tween = create_tween(node);
    tween->tween_property(set_x(), 0.0, 1.0, 0.2);
    tween->tween_callback([&] { log.push_back("one"); });
    tween->tween_interval(0.2);
    tween->tween_callback([&] { log.push_back("two"); });
    tween->tween_property(set_x(), 1.0, 2.0, 0.4);
    // Spends 0.2 s on the first move and 0.2 s on the interval, the callbacks taking none. The
    // remaining 0.2 s is half of the last move, so x is 1.5.
    tree.step(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_NEAR(x, 1.5, 1e-9);
}

TEST_F(TweenFixture, LoopsRepeatTheStepsAndSignalEachLoop) {
    std::vector<int> loops;
    int calls = 0, finished = 0;
    auto tween = create_tween(node);
    tween->set_loops(3);
    tween->loop_finished.connect([&](int i) { loops.push_back(i); });
    tween->finished.connect([&] { ++finished; });
    tween->tween_property(set_x(), 0.0, 1.0, 0.1);
    tween->tween_callback([&] { ++calls; });
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(loops, (std::vector<int>{0, 1}));  // the last loop ends with finished instead
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween->loops_done(), 3);
}

TEST_F(TweenFixture, EndlessLoopRunsUntilKilledWithoutFinishing) {
    int calls = 0, finished = 0;
    auto tween = create_tween(node);
    tween->set_loops(0);
    tween->finished.connect([&] { ++finished; });
    tween->tween_interval(0.1);
    tween->tween_callback([&] { ++calls; });
    // Ten loops take 60 frames. The extra one leaves room for rounding in the summed deltas, and
    // the eleventh call is not due before frame 66.
    frames(61);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(tween->is_running());
    tween->kill();
    frames(30);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(tween->is_running());
}

TEST_F(TweenFixture, EndlessLoopOfZeroLengthStepsIsStopped) {
    ErrorCapture capture;
    int calls = 0;
    auto tween = create_tween(node);
    tween->set_loops(0);
    tween->tween_callback([&] { ++calls; });
    tween->tween_property(set_x(), 0.0, 1.0, 0.0);
    capture.take();
    // No step takes any time, so an endless repeat would never leave its first frame. The tween is
    // stopped after a single pass and reports it, which is why calls stays 1 over three frames.
    frames(3);
    const std::string err = capture.take();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween->is_running());
    EXPECT_NE(err.find("endless loop"), std::string::npos) << err;
}

TEST_F(TweenFixture, KillFromItsOwnCallbackStopsAtOnce) {
    auto tween = create_tween(node);
    tween->tween_callback([&] { tween->kill(); });
    // Shares the step with the killing callback, yet must not run: kill takes effect within the
    // step and not at its end.
    tween->parallel().tween_callback([&] { x = 1; });
    tween->tween_callback([&] { x = 2; });
    frames(5);
    EXPECT_EQ(x, 0.0);
    EXPECT_FALSE(tween->is_running());
}

TEST_F(TweenFixture, DelayHoldsTheStartValueBack) {
    auto tween = create_tween(node);
    x = 7;
    tween->tween_property(get_x(), set_x(), 10.0, 0.5).set_delay(0.5);
    frames(29);
    EXPECT_EQ(x, 7.0);
    // Frame 45 is 0.75 s, which is 0.25 s into the move from 7 to 10, so x is 7 + 1.5.
    frames(16);
    EXPECT_NEAR(x, 8.5, 1e-9);
}

TEST_F(TweenFixture, TweenDiesWithItsFreedOrRecycledNode) {
    Node* other = tree.root()->make_child<Node>("other");
    double y = 0;
    int finished = 0;
    auto freed = create_tween(node);
    freed->tween_property(set_x(), 0.0, 1.0, 1.0);
    freed->finished.connect([&] { ++finished; });
    auto recycled = create_tween(other);
    recycled->tween_property<double>([&](double v) { y = v; }, 0.0, 1.0, 1.0);
    frames(10);
    const double x_then = x, y_then = y;
    node->queue_free();
    // Carries out the queued free now, so node dangles from here on and is not used again.
    tree.flush_frees();
    other->renew_identity();
    // Long enough for both moves to end if they still ran. The setters write to the fixture and to
    // a local, which outlive the freed node, so a stray write would show up in x or y.
    frames(60);
    EXPECT_EQ(x, x_then);
    EXPECT_EQ(y, y_then);
    EXPECT_FALSE(freed->is_running());
    EXPECT_FALSE(recycled->is_running());
    EXPECT_EQ(finished, 0);
}

struct TweenPauseCase {
    const char* name;
    ProcessMode node_mode;
    TweenPauseMode tween_mode;
    bool runs_while_paused;
};

class TweenPause : public TweenFixture, public ::testing::WithParamInterface<TweenPauseCase> {};

TEST_P(TweenPause, FollowsItsModeWhileTheTreeIsPaused) {
    node->set_process_mode(GetParam().node_mode);
    auto tween = create_tween(node);
    tween->set_pause_mode(GetParam().tween_mode);
    tween->tween_property(set_x(), 0.0, 1.0, 0.5);
    tree.set_paused(true);
    frames(30);
    EXPECT_EQ(x, GetParam().runs_while_paused ? 1.0 : 0.0);
}

// Bound takes the node's own process mode, so a node set to Always keeps its tween going. Process
// and Stop override the node in either direction.
INSTANTIATE_TEST_SUITE_P(
    Modes, TweenPause,
    ::testing::Values(TweenPauseCase{"PopupAlways", ProcessMode::Always, TweenPauseMode::Bound, true},
                      TweenPauseCase{"GameNode", ProcessMode::Pausable, TweenPauseMode::Bound, false},
                      TweenPauseCase{"InheritsPausableRoot", ProcessMode::Inherit, TweenPauseMode::Bound, false},
                      TweenPauseCase{"ForcedProcess", ProcessMode::Pausable, TweenPauseMode::Process, true},
                      TweenPauseCase{"ForcedStop", ProcessMode::Always, TweenPauseMode::Stop, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TweenSpeedCase {
    const char* name;
    double time_scale;
    double speed_scale;
    bool ignore_time_scale;
    int expected_frames;  // for a 1 s tween; -1: not within 120
};

class TweenSpeed : public TweenFixture, public ::testing::WithParamInterface<TweenSpeedCase> {};

TEST_P(TweenSpeed, DurationFollowsTimeAndSpeedScales) {
    const auto& c = GetParam();
    tree.set_time_scale(c.time_scale);
    auto tween = create_tween(node);
    tween->set_speed_scale(c.speed_scale).set_ignore_time_scale(c.ignore_time_scale);
    tween->tween_property(set_x(), 0.0, 1.0, 1.0);
    int taken = -1;
    for (int i = 1; i <= 120 && taken < 0; ++i) {
        tree.step(kFrame);
        if (!tween->is_running()) taken = i;
    }
    EXPECT_EQ(taken, c.expected_frames);
}

// The scales act on speed: 1 s at double game time or double tween speed takes 30 frames. Ignoring
// the time scale gives 60 for a frozen and a doubled game alike.
INSTANTIATE_TEST_SUITE_P(Scales, TweenSpeed,
                         ::testing::Values(TweenSpeedCase{"Normal", 1.0, 1.0, false, 60},
                                           TweenSpeedCase{"GameDouble", 2.0, 1.0, false, 30},
                                           TweenSpeedCase{"GameFrozen", 0.0, 1.0, false, -1},
                                           TweenSpeedCase{"RealWhileFrozen", 0.0, 1.0, true, 60},
                                           TweenSpeedCase{"RealIgnoresDouble", 2.0, 1.0, true, 60},
                                           TweenSpeedCase{"SpeedScaleDouble", 1.0, 2.0, false, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, TaskCanAwaitAFinishedTween) {
    std::vector<std::string> log;
    run(node, [&]() -> Task {
        auto tween = create_tween(node);
        tween->tween_property(set_x(), 0.0, 1.0, 0.25);
        // x already holds its end value when finished resumes the task. The local tween lives in
        // the suspended coroutine's frame and so stays held across the wait.
        co_await tween->finished;
        log.push_back("after tween " + std::to_string(x));
    });
    frames(16);
    EXPECT_EQ(log, (std::vector<std::string>{"after tween 1.000000"}));
}

TEST_F(TweenFixture, TweenOnANodeOutsideTheTreeNeverRuns) {
    ErrorCapture capture;
    Node loose("loose");
    capture.take();
    auto tween = create_tween(&loose);
    // Taken right after create_tween, so the error belongs to the creation and not to the steps. A
    // tween object is returned all the same; it can be given steps, but they have no effect.
    const std::string err = capture.take();
    tween->tween_property(set_x(), 0.0, 1.0, 0.1);
    frames(30);
    EXPECT_EQ(x, 0.0);
    EXPECT_FALSE(tween->is_running());
    EXPECT_NE(err.find("node 'loose' is not inside a scene tree"), std::string::npos) << err;
}
