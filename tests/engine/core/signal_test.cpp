#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"

using namespace engine;

namespace {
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
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, ReceiverFreedMidEmitIsNotCalled) {
    SceneTree tree;
    Signal<int> s;
    auto* victim = tree.root()->make_child<Listener>();
    std::unique_ptr<Node> held;
    s.connect([&](int) { held = victim->detach(); held.reset(); });  // frees the receiver right away
    s.connect(victim, &Listener::on_value);
    s.emit(1);  // must not touch the freed listener
    EXPECT_EQ(s.connection_count(), 1u);
}

TEST(Signal, SignalDestroyedByItsOwnReceiver) {
    auto owner = std::make_unique<Signal<>>();
    int after = 0;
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
        std::string temp = "hello";
        s.emit(temp);
    }
    EXPECT_TRUE(got.empty());
    tree.step(0.016);
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
}
