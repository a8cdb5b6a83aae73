/*
 * Pins down how a Signal delivers: in connection order, once or deferred when flagged, and
 * predictably when receivers connect, disconnect or destroy things in the middle of an emit. The
 * tests connect lambdas or a Listener's method, emit, and compare what was logged with the exact
 * expected sequence. A tree appears only where a node must be owned and freed, or where a step has
 * to run the deferred calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"

using namespace engine;

namespace {
// Gives the signal a node and method pair to connect to, so a connection can be found again by
// that pair and dropped when the node dies.
struct Listener : Node {
    std::vector<int> got;
    void on_value(int v) { got.push_back(v); }
};
}  // namespace

TEST(Signal, OrderOneShotAndMethodIdentity) {
    Signal<int> s;
    std::vector<std::string> log;
    s.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
    s.connect([&](int v) { log.push_back("b" + std::to_string(v)); }, kOneShot);
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2"}));

    // This listener never enters a tree, yet it receives the 3: connecting a node's method needs
    // no tree. It misses the 4 because the same pair was disconnected in between.
    Listener l;
    s.connect(&l, &Listener::on_value);
    EXPECT_TRUE(s.is_connected(&l, &Listener::on_value));
    s.emit(3);
    s.disconnect(&l, &Listener::on_value);
    EXPECT_FALSE(s.is_connected(&l, &Listener::on_value));
    s.emit(4);
    EXPECT_EQ(l.got, (std::vector<int>{3}));
}

TEST(Signal, ConnectAndDisconnectDuringEmit) {
    Signal<> s;
    std::vector<std::string> log;
    // Captured by reference and assigned only after the first connect, so the lambda finds the
    // real handle when the emit runs.
    Connection second;
    s.connect([&] {
        log.push_back("first");
        second.disconnect();                               // not yet called: skipped
        s.connect([&] { log.push_back("late"); });         // not called in this emit
    });
    second = s.connect([&] { log.push_back("second"); });
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // The first receiver runs again, cuts the already dead handle without effect and adds another
    // "late". Only the one added in the previous emit is called, so "late" appears once.
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, ReceiverFreedMidEmitIsNotCalled) {
    SceneTree tree;
    Signal<int> s;
    auto* victim = tree.root()->make_child<Listener>();
    std::unique_ptr<Node> held;
    // Detaching moves ownership into held, and the reset destroys the listener while the emit
    // still has its connection ahead. The count of 1 below is this lambda's own connection.
    s.connect([&](int) { held = victim->detach(); held.reset(); });  // frees the receiver right away
    s.connect(victim, &Listener::on_value);
    s.emit(1);  // must not touch the freed listener
    EXPECT_EQ(s.connection_count(), 1u);
}

TEST(Signal, SignalDestroyedByItsOwnReceiver) {
    auto owner = std::make_unique<Signal<>>();
    int after = 0;
    // Both lambdas refer to locals of the test and not to the signal, so the second can still
    // count after the signal is gone.
    owner->connect([&] { owner.reset(); });
    owner->connect([&] { ++after; });
    owner->emit();
    EXPECT_EQ(after, 1);  // the emit finishes on its own copy of the receivers
}

TEST(Signal, DeferredRunsAtFrameEndWithCopies) {
    SceneTree tree;
    Signal<std::string> s;
    std::vector<std::string> got;
    s.connect([&](const std::string& v) { got.push_back(v); }, kDeferred);
    {
        // The string dies at the end of this block, before the step runs the receiver, so the
        // queued call must hold its own copy. A kept reference would dangle.
        std::string temp = "hello";
        s.emit(temp);
    }
    EXPECT_TRUE(got.empty());
    tree.step(0.016);
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
}

// The first receivers live in the signal's own state and the rest beyond it; connecting,
// disconnecting and compacting across that boundary keeps the connection order, the handles
// and lets go of every disconnected callable at once.
TEST(Signal, ReceiversKeepTheirOrderAcrossTheFirstFewAndTheRest) {
    struct Case {
        int receivers;
        std::vector<int> cut;  // by connection index
    };
    // Five receivers with 0, 2 and 4 cut must leave 1 and 3, in that order.
    const Case cases[] = {
        {1, {0}}, {2, {0}}, {3, {1}}, {3, {0, 1}}, {5, {0, 2, 4}}, {6, {1, 2, 3}}, {7, {}}, {4, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Signal<int> s;
        std::vector<int> got;
        std::vector<Connection> handles;
        // Each callable captures a copy of this pointer, so its use count shows how many callables
        // are still alive. With five receivers and three cut it must be 2 + 1 = 3, the last one
        // being the test's own.
        auto held = std::make_shared<int>(0);
        for (int i = 0; i < c.receivers; ++i)
            handles.push_back(s.connect([&got, i, held](int) { got.push_back(i); }));
        for (int i : c.cut) handles[static_cast<std::size_t>(i)].disconnect();
        std::vector<int> want;
        for (int i = 0; i < c.receivers; ++i)
            if (std::find(c.cut.begin(), c.cut.end(), i) == c.cut.end()) want.push_back(i);
        s.emit(0);
        EXPECT_EQ(got, want) << c.receivers;
        EXPECT_EQ(s.connection_count(), want.size());
        EXPECT_EQ(held.use_count(), static_cast<long>(want.size()) + 1) << "a cut receiver still holds its captures";
        for (int i = 0; i < c.receivers; ++i)
            EXPECT_EQ(handles[static_cast<std::size_t>(i)].connected(),
                      std::find(want.begin(), want.end(), i) != want.end());

        // Receivers added during an emit (past the first few) wait for the next one.
        got.clear();
        // One-shot, so the second emit does not add three more. This emit gives just the old
        // receivers, and the next appends 100, 101 and 102.
        s.connect([&](int) {
            for (int k = 0; k < 3; ++k) s.connect([&got, k](int) { got.push_back(100 + k); });
        }, kOneShot);
        s.emit(0);
        EXPECT_EQ(got, want);
        got.clear();
        s.emit(0);
        std::vector<int> later = want;
        for (int k = 0; k < 3; ++k) later.push_back(100 + k);
        EXPECT_EQ(got, later) << c.receivers;
        s.disconnect_all();
        EXPECT_EQ(s.connection_count(), 0u);
        EXPECT_EQ(held.use_count(), 1);
    }
}
