/*
 * Builds small node trees and steps them by hand to check hook order, freeing, paths, process
 * order, pausing, physics time and groups. The helper nodes write their calls to a log or count
 * them, and the tests compare that record after step(). Nodes belong to their parent through
 * unique pointers, so the raw pointers kept here are good only while the node lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

// Writes each tree hook to a log it does not own, so the log must still exist whenever a hook
// runs.
struct Recorder : Node {
    explicit Recorder(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log(log) {}
    std::vector<std::string>* log;
    void enter_tree() override { log->push_back("enter " + name()); }
    void ready() override { log->push_back("ready " + name()); }
    void exit_tree() override { log->push_back("exit " + name()); }
};

// Asks for both callbacks in its constructor. The log may be null, and then only the counters
// move.
struct Ticker : Node {
    explicit Ticker(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log(log) {
        set_process(true);
        set_physics_process(true);
    }
    std::vector<std::string>* log;
    int frames = 0;
    int physics = 0;
    void process(double) override {
        ++frames;
        if (log) log->push_back(name());
    }
    void physics_process(double) override { ++physics; }
};

}  // namespace

TEST(NodeTree, HooksRunInEngineOrder) {
    SceneTree tree;
    std::vector<std::string> log;
    auto a = std::make_unique<Recorder>("a", &log);
    // Node a is not in a tree yet, so adding b runs no hooks. They all run at add_child below:
    // entering goes parent first, ready goes child first.
    a->make_child<Recorder>("b", &log);
    tree.root()->add_child(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "ready b", "ready a"}));
    log.clear();
    // queue_free only marks the node. The step below frees it, and the child leaves before its
    // parent.
    tree.root()->find_child("a")->queue_free();
    tree.step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"exit b", "exit a"}));
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(NodeTree, WeakHandleGoesStaleOnFreeAndRecycle) {
    SceneTree tree;
    Node* n = tree.root()->make_child<Node>("n");
    Weak<Node> w = n;
    EXPECT_TRUE(w.valid());
    // The node lives on at the same address, but handles taken earlier go stale. One taken
    // afterwards, like w2, is valid.
    n->renew_identity();
    EXPECT_FALSE(w.valid());
    Weak<Node> w2 = n;
    n->queue_free();
    EXPECT_TRUE(w2.valid());  // freed at the end of the frame, not before
    tree.step(0.016);
    EXPECT_FALSE(w2.valid());
    EXPECT_EQ(w2.get(), nullptr);
    // Reaching through a stale handle is a bug in the caller: a debug build stops there.
    EXPECT_DEBUG_DEATH(static_cast<void>(w2->name()), "stale Weak handle");
}

TEST(NodeTree, PathsAndMoves) {
    SceneTree tree;
    Node* a = tree.root()->make_child<Node>("a");
    Node* b = a->make_child<Node>("b");
    Node* c = a->make_child<Node>("c");
    EXPECT_EQ(tree.root()->get_node("a/b"), b);
    // ".." climbs to the parent, and a leading slash starts from the top of the tree whichever
    // node is asked.
    EXPECT_EQ(b->get_node("../c"), c);
    EXPECT_EQ(c->get_node("/root/a/b"), b);
    EXPECT_EQ(a->get_node("nope"), nullptr);
    a->move_child(c, 0);
    EXPECT_EQ(a->child(0), c);
    // Moving c to the front pushes b from 0 to 1.
    EXPECT_EQ(b->index(), 1);
    EXPECT_EQ(b->path(), "/root/a/b");
}

TEST(NodeTree, ProcessOrderFollowsPriorityThenTree) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* a = tree.root()->make_child<Ticker>("a", &log);
    a->make_child<Ticker>("a1", &log);
    auto* b = tree.root()->make_child<Ticker>("b", &log);
    // The lower number runs first, ahead of nodes that come earlier in the tree. At equal priority
    // a parent runs before its child.
    b->set_process_priority(-1);
    tree.step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a1"}));
}

TEST(NodeTree, PauseModes) {
    SceneTree tree;
    auto* battle = tree.root()->make_child<Ticker>("battle", nullptr);
    auto* popup = tree.root()->make_child<Ticker>("popup", nullptr);
    popup->set_process_mode(ProcessMode::Always);
    auto* inside_popup = popup->make_child<Ticker>("inner", nullptr);
    tree.set_paused(true);
    tree.step(1.0 / 60);
    EXPECT_EQ(battle->frames, 0);
    EXPECT_EQ(battle->physics, 0);
    EXPECT_EQ(popup->frames, 1);
    EXPECT_EQ(inside_popup->frames, 1);  // inherits Always
    tree.set_paused(false);
    tree.step(1.0 / 60);
    // The count is 1, not 2: the paused frame is not made up for.
    EXPECT_EQ(battle->frames, 1);
}

TEST(NodeTree, PhysicsRunsOnGameTime) {
    SceneTree tree;
    auto* t = tree.root()->make_child<Ticker>("t", nullptr);
    tree.set_time_scale(2.0);
    // 60 frames of 1/60 s at double speed make 2 s of game time, and 2 * 60 gives 120 physics
    // steps.
    for (int i = 0; i < 60; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(t->physics, 120);  // 60 steps per second of game time
    EXPECT_NEAR(tree.game_time(), 2.0, 1e-9);
}

TEST(NodeTree, GroupsInTreeOrder) {
    SceneTree tree;
    Node* b = tree.root()->make_child<Node>("b");
    Node* a = tree.root()->make_child<Node>("a");
    // Here a joins the group before b, but b was added to the tree first and so leads the result.
    a->add_to_group("enemy");
    b->add_to_group("enemy");
    auto nodes = tree.nodes_in_group("enemy");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], b);
    // Detaching hands ownership to the test and takes the node out of the group count. The node
    // keeps its membership, so adding it back restores the count without a second add_to_group.
    auto owned = a->detach();
    EXPECT_EQ(tree.group_size("enemy"), 1u);
    tree.root()->add_child(std::move(owned));
    EXPECT_EQ(tree.group_size("enemy"), 2u);
}
