/*
 * Runs coroutine tasks that belong to a node and steps a SceneTree by hand to see when they resume
 * and when they are destroyed. run() executes a body up to its first wait; after that, tree steps
 * or signal emits carry it on. Probe objects inside the coroutines and the live task count,
 * compared with its value before the test, show that ended tasks leave nothing behind. Timing,
 * pausing and cancelling are parameterised, so one body covers several clocks, process modes or
 * kinds of wait.
 */
#include "engine/time/task.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/timer.hpp"
#include "engine/io/error_capture.hpp"

using namespace engine;

namespace {

// Waits are checked in whole frames of this length: 0.5 s is 30 frames, 0.1 s is 6 and 0.05 s is
// 3.
constexpr double kFrame = 1.0 / 60.0;

// Counts its own destruction, to see that a cancelled coroutine's frame is really destroyed.
struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

struct TaskFixture : ::testing::Test {
    SceneTree tree;
    // Taken before the test starts a task of its own, so the checks compare differences and do not
    // rely on a count of zero.
    std::size_t tasks_before = live_task_count();

    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(kFrame);
    }
    // Steps until `flag` is set; the number of frames taken, or -1 within `limit`.
    int frames_until(const bool& flag, int limit = 400) {
        // The flag is a reference because the coroutine sets it during step(). Counting from 1
        // makes a resume in the very first step return 1.
        for (int i = 1; i <= limit; ++i) {
            tree.step(kFrame);
            if (flag) return i;
        }
        return -1;
    }
};

// Emits a signal from inside the physics step, like a collision report.
struct PhysicsEmitter : Node {
    // Physics processing is switched on here, so the node emits in each physics step without
    // further setup.
    PhysicsEmitter() : Node("emitter") { set_physics_process(true); }
    Signal<int> hit;
    void physics_process(double) override { hit.emit(7); }
};

}  // namespace

// --- time ---------------------------------------------------------------------------------

struct TaskClockCase {
    const char* name;
    double time_scale;
    bool real;
    int expected_frames;  // -1: never within the limit
};

// The fixture supplies the tree and the helpers, the interface supplies GetParam().
class TaskClock : public TaskFixture, public ::testing::WithParamInterface<TaskClockCase> {};

TEST_P(TaskClock, WaitResumesAfterItsClockPassed) {
    const TaskClockCase& c = GetParam();
    tree.set_time_scale(c.time_scale);
    Node* owner = tree.root()->make_child<Node>("owner");
    bool done = false;
    run(owner, [&]() -> Task {
        // The game clock advances by frame time × scale, so at scale 2 the 0.5 s pass in 15 frames
        // and at 0.5 in 60. The real clock ignores the scale and needs 30 frames even when the
        // game is frozen.
        if (c.real) co_await wait_real(0.5);
        else co_await wait(0.5);
        done = true;
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(frames_until(done, 200), c.expected_frames);
}

INSTANTIATE_TEST_SUITE_P(Scales, TaskClock,
                         ::testing::Values(TaskClockCase{"GameNormal", 1.0, false, 30},
                                           TaskClockCase{"GameDouble", 2.0, false, 15},
                                           TaskClockCase{"GameHalf", 0.5, false, 60},
                                           TaskClockCase{"GameFrozen", 0.0, false, -1},
                                           TaskClockCase{"RealDouble", 2.0, true, 30},
                                           TaskClockCase{"RealFrozenGame", 0.0, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait of zero or less still suspends: it neither goes on inside run() nor shares a frame with
// the wait before it. Three waits therefore end in frames 1, 2 and 3.
TEST_F(TaskFixture, ZeroWaitAndNextFrameResumeInTheFollowingFrame) {
    Node* owner = tree.root()->make_child<Node>("owner");
    std::vector<std::uint64_t> frames_seen;
    run(owner, [&]() -> Task {
        co_await wait(0.0);
        frames_seen.push_back(tree.frame_count());
        co_await next_frame();
        frames_seen.push_back(tree.frame_count());
        co_await wait(-1.0);
        frames_seen.push_back(tree.frame_count());
    });
    EXPECT_TRUE(frames_seen.empty());
    frames(3);
    EXPECT_EQ(frames_seen, (std::vector<std::uint64_t>{1, 2, 3}));
}

// The modes go to a parent and its child, so the cases show both a mode of the owner's own and one
// that Inherit takes from above.
struct TaskPauseCase {
    const char* name;
    ProcessMode parent;
    ProcessMode owner;
    bool runs_while_paused;
};

class TaskPause : public TaskFixture, public ::testing::WithParamInterface<TaskPauseCase> {};

TEST_P(TaskPause, WaitFollowsTheOwnersProcessMode) {
    const TaskPauseCase& c = GetParam();
    Node* parent = tree.root()->make_child<Node>("parent");
    parent->set_process_mode(c.parent);
    Node* owner = parent->make_child<Node>("owner");
    owner->set_process_mode(c.owner);
    bool timed = false, framed = false;
    run(owner, [&]() -> Task {
        co_await wait(0.25);
        timed = true;
    });
    run(owner, [&]() -> Task {
        co_await next_frame();
        framed = true;
    });
    // Both tasks are already waiting when the pause begins. 20 frames are more than the 15 that
    // 0.25 s needs, so an owner that runs while paused finishes both waits here, and the others do
    // so after the pause.
    tree.set_paused(true);
    frames(20);
    EXPECT_EQ(timed, c.runs_while_paused);
    EXPECT_EQ(framed, c.runs_while_paused);
    tree.set_paused(false);
    frames(20);
    EXPECT_TRUE(timed);  // a stopped wait resumes counting where it stood
    EXPECT_TRUE(framed);
}

INSTANTIATE_TEST_SUITE_P(Modes, TaskPause,
                         ::testing::Values(TaskPauseCase{"Pausable", ProcessMode::Inherit, ProcessMode::Pausable, false},
                                           TaskPauseCase{"InheritsRoot", ProcessMode::Inherit, ProcessMode::Inherit, false},
                                           TaskPauseCase{"Always", ProcessMode::Inherit, ProcessMode::Always, true},
                                           TaskPauseCase{"InheritsAlways", ProcessMode::Always, ProcessMode::Inherit, true},
                                           TaskPauseCase{"PausableUnderAlways", ProcessMode::Always, ProcessMode::Pausable,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskFixture, PausedWaitDoesNotCountThePause) {
    Node* owner = tree.root()->make_child<Node>("owner");
    bool done = false;
    run(owner, [&]() -> Task {
        co_await wait(0.5);
        done = true;
    });
    frames(15);  // half of it
    tree.set_paused(true);
    frames(60);
    tree.set_paused(false);
    EXPECT_FALSE(done);
    // 15 of the 30 frames were counted before the pause and its 60 frames add nothing, so exactly
    // 15 remain.
    EXPECT_EQ(frames_until(done), 15);
}

// --- lifetime -----------------------------------------------------------------------------

struct WaitKind {
    const char* name;
    // Builds the task to be awaited. The signal is taken by reference and has to outlive the wait;
    // kinds that wait on time or frames ignore it.
    std::function<Task(Signal<>&)> make;
};

class TaskCancel : public TaskFixture, public ::testing::WithParamInterface<WaitKind> {};

// Waits on time first and on the signal second, so an emit within the first 0.1 s does not reach
// it.
Task inner_wait(Signal<>& s) {
    co_await wait(0.1);
    co_await s;
}

// These lambdas capture nothing, so their coroutines do not depend on the lambda objects staying
// alive.
const WaitKind kWaitKinds[] = {
    {"GameTime", [](Signal<>&) -> Task { co_await wait(0.1); }},
    {"RealTime", [](Signal<>&) -> Task { co_await wait_real(0.1); }},
    {"NextFrame", [](Signal<>&) -> Task { co_await next_frame(); }},
    {"PhysicsFrame", [](Signal<>&) -> Task { co_await next_physics_frame(); }},
    {"Signal", [](Signal<>& s) -> Task { co_await s; }},
    {"InnerTask", [](Signal<>& s) -> Task { co_await inner_wait(s); }},
};

TEST_P(TaskCancel, FreedOwnerDestroysTheWaitingCoroutine) {
    Node* owner = tree.root()->make_child<Node>("owner");
    Signal<> go;
    int destroyed = 0;
    bool resumed = false;
    auto make = GetParam().make;
    run(owner, [&, make]() -> Task {
        Probe probe{&destroyed};
        co_await make(go);
        resumed = true;
    });
    // The task awaited inside counts as part of the outer one, so the count rises by one for
    // InnerTask too.
    EXPECT_EQ(live_task_count(), tasks_before + 1);
    owner->queue_free();
    // queue_free() only marks the node; the deletion, and with it the end of the coroutine,
    // happens in this call.
    tree.flush_frees();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(live_task_count(), tasks_before);
    // Emitting before and after 30 frames gives each kind of wait its chance to resume wrongly,
    // including InnerTask, which would listen to the signal only after 0.1 s.
    go.emit();
    frames(30);
    go.emit();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(go.connection_count(), 0u);
}

TEST_P(TaskCancel, RecycledOwnerDestroysTheCoroutineAtOnce) {
    Node* owner = tree.root()->make_child<Node>("owner");
    Signal<> go;
    int destroyed = 0;
    int resumed = 0;
    auto make = GetParam().make;
    auto body = [&, make]() -> Task {
        Probe probe{&destroyed};
        co_await make(go);
        ++resumed;
    };
    run(owner, body);
    // The node stays alive and in the tree; giving it a new identity is enough to end the tasks of
    // its former life, without waiting for a frame.
    owner->renew_identity();
    EXPECT_EQ(destroyed, 1);
    go.emit();
    frames(30);
    go.emit();
    EXPECT_EQ(resumed, 0);
    // The new life of the node runs its own tasks.
    run(owner, body);
    // The timed and frame waits end in these frames, and InnerTask gets as far as its signal; the
    // emit then releases those that wait on it. A count of exactly one shows that the first,
    // cancelled task did not come back as well.
    frames(30);
    go.emit();
    frames(1);
    EXPECT_EQ(resumed, 1);
}

TEST_P(TaskCancel, CancelledHandleDestroysTheCoroutine) {
    Node* owner = tree.root()->make_child<Node>("owner");
    Signal<> go;
    int destroyed = 0;
    bool resumed = false;
    auto make = GetParam().make;
    TaskHandle handle = run(owner, [&, make]() -> Task {
        Probe probe{&destroyed};
        co_await make(go);
        resumed = true;
    });
    EXPECT_TRUE(handle.is_running());
    // The coroutine is destroyed inside this call while its owner lives on, so the probe has
    // already counted when cancel() returns.
    handle.cancel();
    EXPECT_FALSE(handle.is_running());
    EXPECT_EQ(destroyed, 1);
    go.emit();
    frames(30);
    EXPECT_FALSE(resumed);
}

INSTANTIATE_TEST_SUITE_P(Waits, TaskCancel, ::testing::ValuesIn(kWaitKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskFixture, OwnerDeletedByItsOwnTaskEndsItAtTheNextWait) {
    Node* owner = tree.root()->make_child<Node>("owner");
    int destroyed = 0;
    bool after_wait = false;
    run(owner, [&]() -> Task {
        Probe probe{&destroyed};
        owner->detach();  // deletes the owner while its task runs
        co_await wait(0.1);
        after_wait = true;
    });
    // A coroutine cannot be destroyed while it is running, so it goes on after detach() and ends
    // at its next co_await. All of that happens within run(), before the first frame.
    EXPECT_EQ(destroyed, 1);
    frames(20);
    EXPECT_FALSE(after_wait);
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, FinishedTaskFreesItsFrame) {
    Node* owner = tree.root()->make_child<Node>("owner");
    int destroyed = 0;
    TaskHandle handle = run(owner, [&]() -> Task {
        Probe probe{&destroyed};
        co_await wait(0.05);
    });
    frames(3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(handle.is_running());
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, RunKeepsTheLambdaCapturesAlive) {
    Node* owner = tree.root()->make_child<Node>("owner");
    std::string seen;
    {
        std::string label = "a label longer than any small-string buffer";
        // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's
        // frame. The temporary passed here dies with the statement, so run() has to hold on to it
        // until the task ends. The label is too long for in-place storage, which makes a lost
        // capture more likely to show.
        run(owner, [label, &seen]() -> Task {
            co_await wait(0.05);
            seen = label;
        });
    }
    frames(5);
    EXPECT_EQ(seen, "a label longer than any small-string buffer");
}

// --- order --------------------------------------------------------------------------------

TEST_F(TaskFixture, SharedSignalResumesInWaitOrder) {
    Signal<> go;
    std::vector<int> order;
    // The ids are out of order on purpose, so that sorting by id could not pass for the order of
    // waiting.
    for (int id : {3, 1, 4, 0, 2}) {
        Node* owner = tree.root()->make_child<Node>("n" + std::to_string(id));
        run(owner, [&, id]() -> Task {
            co_await go;
            order.push_back(id);
            co_await go;  // waits for the next emit, not this one
            order.push_back(10 + id);
        });
    }
    // Outside a tree step an emit resumes the waiting tasks before it returns, so the order can be
    // checked without stepping a frame.
    go.emit();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2}));
    go.emit();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2, 13, 11, 14, 10, 12}));
}

TEST_F(TaskFixture, SharedTimerResumesInWaitOrder) {
    auto* timer = tree.root()->make_child<Timer>();
    timer->set_one_shot(true);
    std::vector<int> order;
    for (int id : {2, 0, 1}) {
        Node* owner = tree.root()->make_child<Node>("n" + std::to_string(id));
        run(owner, [&, id]() -> Task {
            co_await timer->timeout;
            order.push_back(id);
        });
    }
    // The tasks are already waiting when the timer starts. 0.2 s is 12 frames: nothing may happen
    // in 11, and the next one resumes them together.
    timer->start(0.2);
    frames(11);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(TaskFixture, RestartingASharedTimerMovesEveryWaiter) {
    // Waits that restart one timer all end at the time-out of the latest start.
    auto* timer = tree.root()->make_child<Timer>();
    timer->set_one_shot(true);
    Node* owner = tree.root()->make_child<Node>("owner");
    // The coroutine reads timer through this lambda object, so the object must stay in scope while
    // either task waits.
    auto wait_on = [timer](double seconds) -> Task {
        timer->start(seconds);
        co_await timer->timeout;
    };
    std::vector<std::pair<char, std::uint64_t>> ends;
    run(owner, [&]() -> Task {
        co_await wait_on(1.0);
        ends.emplace_back('a', tree.frame_count());
    });
    frames(30);
    run(owner, [&]() -> Task {
        co_await wait_on(0.2);
        ends.emplace_back('b', tree.frame_count());
    });
    frames(60);
    // The first start would have ended at frame 60. The second, at frame 30, sets the timer to 0.2
    // s, and both waits end at 30 + 12 = 42.
    EXPECT_EQ(ends, (std::vector<std::pair<char, std::uint64_t>>{{'a', 42}, {'b', 42}}));
}

TEST_F(TaskFixture, WaitsDueInOneFrameResumeInStartOrder) {
    std::vector<int> order;
    for (int id : {1, 0, 2}) {
        Node* owner = tree.root()->make_child<Node>("n" + std::to_string(id));
        run(owner, [&, id]() -> Task {
            co_await wait(0.1);
            order.push_back(id);
        });
    }
    // The three waits of 0.1 s fall due in the same sixth frame, where only their starting order
    // can decide.
    frames(6);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}

// --- signals, nesting, errors --------------------------------------------------------------

TEST_F(TaskFixture, FreedSenderEndsTheTaskWaitingOnIt) {
    Node* owner = tree.root()->make_child<Node>("owner");
    auto sender = std::make_unique<Signal<int>>();
    Signal<> kept;
    int destroyed = 0;
    bool resumed = false;
    TaskHandle on_freed = run(owner, [&]() -> Task {
        Probe probe{&destroyed};
        co_await *sender;
        resumed = true;
    });
    TaskHandle on_kept = run(owner, [&]() -> Task { co_await kept; });
    // Destroying the signal destroys the coroutine that waits on it instead of resuming it, so the
    // probe counts while the line after the wait stays unreached.
    sender.reset();  // the call can never come now
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(on_freed.is_running());
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(on_kept.is_running());  // leaving a wait does not end others on their signals
    kept.emit();
    EXPECT_FALSE(on_kept.is_running());
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, TasksStartedDuringAResumeKeepTheRegistryWhole) {
    Node* owner = tree.root()->make_child<Node>("owner");
    Signal<> go;
    int started = 0, ended = 0;
    TaskHandle outer = run(owner, [&]() -> Task {
        co_await go;
        // Enough new tasks to grow the registry several times inside this resume.
        for (int i = 0; i < 300; ++i) {
            ++started;
            run(owner, [&]() -> Task {
                co_await next_frame();
                ++ended;
            });
        }
        co_await next_frame();
    });
    // The outer task resumes inside this emit and starts the 300 others before it returns. Its own
    // entry must survive the growth of the registry, since it still has a wait to come.
    go.emit();
    EXPECT_EQ(started, 300);
    EXPECT_TRUE(outer.is_running());
    frames(2);
    EXPECT_EQ(ended, 300);
    EXPECT_FALSE(outer.is_running());
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, SignalAwaitYieldsItsArguments) {
    Node* owner = tree.root()->make_child<Node>("owner");
    Signal<> none;
    Signal<int> one;
    Signal<const std::string&, int> two;
    std::vector<std::string> log;
    run(owner, [&]() -> Task {
        co_await none;
        log.push_back("none");
        // A signal with one argument yields the plain value, one with several yields something
        // that can be unpacked by structured binding.
        int v = co_await one;
        log.push_back(std::to_string(v));
        auto [text, n] = co_await two;
        log.push_back(text + ":" + std::to_string(n));
    });
    // The task still waits on none, so this value is lost and not kept for later; the log shows 42
    // and no 1.
    one.emit(1);  // not waited on yet
    none.emit();
    one.emit(42);
    {
        std::string temporary = "gold";
        two.emit(temporary, 3);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"none", "42", "gold:3"}));
}

TEST_F(TaskFixture, SignalEmittedInPhysicsResumesInThatFramesProcessStep) {
    auto* emitter = tree.root()->make_child<PhysicsEmitter>();
    Node* owner = tree.root()->make_child<Node>("owner");
    struct Seen {
        bool in_physics;
        std::uint64_t frame;
        int value;
    };
    std::vector<Seen> seen;
    run(owner, [&]() -> Task {
        // The emit comes during the physics step, but the task resumes later in the same frame,
        // outside physics, and the value 7 has to be kept until then.
        int v = co_await emitter->hit;
        seen.push_back({tree.in_physics_step(), tree.frame_count(), v});
        // Brings the task back into a physics step. The one of frame 1 is over by now, so this
        // ends in frame 2.
        co_await next_physics_frame();
        seen.push_back({tree.in_physics_step(), tree.frame_count(), 0});
    });
    tree.step(kFrame);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].in_physics);
    EXPECT_EQ(seen[0].frame, 1u);
    EXPECT_EQ(seen[0].value, 7);
    tree.step(kFrame);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].in_physics);  // at the start of the next physics step
    EXPECT_EQ(seen[1].frame, 2u);
}

// With fail set it throws after the wait, so the exception arises in a resumed coroutine during a
// tree step and not inside run(). The log is held by reference and must outlive the task.
Task inner_steps(std::vector<std::string>& log, bool fail) {
    log.push_back("inner start");
    co_await wait(0.05);
    if (fail) throw std::runtime_error("inner broke");
    log.push_back("inner end");
}

TEST_F(TaskFixture, AwaitedTaskRunsInsideAndHandsBackItsException) {
    Node* owner = tree.root()->make_child<Node>("owner");
    std::vector<std::string> log;
    run(owner, [&]() -> Task {
        co_await inner_steps(log, false);
        log.push_back("outer after ok");
        try {
            // The inner exception is thrown again at this co_await, so an ordinary try block
            // catches it and the outer task ends normally.
            co_await inner_steps(log, true);
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    });
    // Two inner tasks of 3 frames each, one after the other, fit into 10 frames.
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer after ok", "inner start",
                                             "caught inner broke"}));
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, UncaughtExceptionIsLoggedAndEndsTheTask) {
    ErrorCapture capture;
    Node* owner = tree.root()->make_child<Node>("hero");
    std::vector<std::string> log;
    bool after = false;
    // Clears what was captured so far, so the message checked below is the task's own.
    capture.take();
    TaskHandle handle = run(owner, [&]() -> Task {
        co_await inner_steps(log, true);
        after = true;
    });
    // The exception must not leave step(): it ends the task, and the log names the node together
    // with the exception's text.
    frames(10);
    const std::string err = capture.take();
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.is_running());
    EXPECT_NE(err.find("task of node 'hero' ended by an exception: inner broke"), std::string::npos) << err;
    EXPECT_EQ(live_task_count(), tasks_before);
}

TEST_F(TaskFixture, TasksWithoutAUsableOwnerReportIt) {
    ErrorCapture capture;
    bool ran = false;
    capture.take();
    TaskHandle none = run(nullptr, [&]() -> Task {
        ran = true;
        // Makes the lambda a coroutine; a body without any co_ keyword would be an ordinary
        // function that has to return a Task.
        co_return;
    });
    Node loose("loose");  // outside any tree: nothing can count its time
    TaskHandle outside = run(&loose, [&]() -> Task {
        // A wait is measured by the tree of its owner. Without a tree the task ends with a report
        // instead of staying suspended, and the line after the wait is not reached.
        co_await wait(0.1);
        ran = true;
    });
    const std::string err = capture.take();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(none.is_running());
    EXPECT_FALSE(outside.is_running());
    EXPECT_NE(err.find("a task needs an owner node"), std::string::npos) << err;
    EXPECT_NE(err.find("node 'loose' is not inside a scene tree"), std::string::npos) << err;
    EXPECT_EQ(live_task_count(), tasks_before);
}
