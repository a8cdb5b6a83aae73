// The frame loop's lists of nodes to run, kept while nodes that never process come and go: a node
// that processes runs from the first frame after it arrives, however it arrives, and stops with
// its branch's pause mode, however that mode changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/timer.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A popup's piece: a container that never processes, with a countdown inside.
struct Panel : Node {
    explicit Panel(std::string n) : Node(std::move(n)) {}
};

// Runs `fn` once from its own processing, the way a game node opens a popup in its frame.
struct Opener : Node {
    std::function<void()> fn;
    Opener() : Node("opener") {
        set_process(true);
        set_process_mode(ProcessMode::Always);
    }
    void process(double) override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

// The same node, a label, comes and goes every frame (a hit's damage number does in a battle).
struct Churn : Node {
    Node* host;
    explicit Churn(Node* host) : Node("churn"), host(host) {
        set_process(true);
        set_process_mode(ProcessMode::Always);
    }
    void process(double) override {
        if (Node* old = host->find_child("label")) host->remove_child(old);
        host->make_child<Node>("label");
    }
};

struct Scene {
    SceneTree tree;
    Node* battle = nullptr;  // stops while paused
    Node* layer = nullptr;   // popups: run while paused
    Timer* timer = nullptr;
    int timeouts = 0;

    Scene() {
        battle = tree.root()->make_child<Panel>("battle");
        for (int i = 0; i < 50; ++i) battle->make_child<Panel>("piece" + std::to_string(i));
        layer = tree.root()->make_child<Panel>("layer");
        layer->set_process_mode(ProcessMode::Always);
        tree.root()->make_child<Churn>(battle);
        tree.step(kFrame);
        tree.set_paused(true);
        tree.step(kFrame);
    }
    std::unique_ptr<Timer> make_timer() {
        auto t = std::make_unique<Timer>("DisableTimer");
        t->set_one_shot(true);
        t->start(0.5);
        t->timeout.connect([this] { ++timeouts; });
        timer = t.get();
        return t;
    }
    // Frames until the timer fires, -1 if it does not within two seconds.
    int frames_until_timeout() {
        for (int i = 1; i <= 120; ++i) {
            tree.step(kFrame);
            if (timeouts) return i;
        }
        return -1;
    }
};

struct ArrivalCase {
    const char* name;
    std::function<void(Scene&)> arrive;
    bool fires;  // within the paused tree
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class PausedArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(PausedArrival, ACountdownRunsWhenItsBranchRunsWhilePaused) {
    Scene s;
    GetParam().arrive(s);
    const int frames = s.frames_until_timeout();
    if (GetParam().fires) {
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 32);
    } else {
        EXPECT_EQ(frames, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PausedArrival,
    ::testing::Values(
        ArrivalCase{"StraightIntoThePopupLayer", [](Scene& s) { s.layer->add_child(s.make_timer()); }, true},
        ArrivalCase{"InsideAPanelBuiltOutsideTheTree",
                    [](Scene& s) {
                        auto panel = std::make_unique<Panel>("menu");
                        panel->make_child<Panel>("doors")->add_child(s.make_timer());
                        s.layer->add_child(std::move(panel));
                    },
                    true},
        ArrivalCase{"IntoAPanelAlreadyShown",
                    [](Scene& s) { s.layer->make_child<Panel>("menu")->make_child<Panel>("doors")->add_child(s.make_timer()); },
                    true},
        ArrivalCase{"FromAnotherNodesFrame",
                    [](Scene& s) {
                        auto* opener = s.tree.root()->make_child<Opener>();
                        opener->fn = [&s] { s.layer->make_child<Panel>("menu")->add_child(s.make_timer()); };
                    },
                    true},
        ArrivalCase{"ItsOwnModeAlwaysUnderTheBattle",
                    [](Scene& s) {
                        auto t = s.make_timer();
                        t->set_process_mode(ProcessMode::Always);
                        s.battle->make_child<Panel>("menu")->add_child(std::move(t));
                    },
                    true},
        ArrivalCase{"UnderTheBattleWhichStops", [](Scene& s) { s.battle->add_child(s.make_timer()); }, false},
        ArrivalCase{"ItsPanelTurnedAlwaysAfterItEntered",
                    [](Scene& s) {
                        auto* menu = s.battle->make_child<Panel>("menu");
                        menu->add_child(s.make_timer());
                        s.tree.step(kFrame);
                        menu->set_process_mode(ProcessMode::Always);
                    },
                    true},
        ArrivalCase{"ItsPanelTurnedPausableAfterItEntered",
                    [](Scene& s) {
                        auto* menu = s.layer->make_child<Panel>("menu");
                        menu->add_child(s.make_timer());
                        s.tree.step(kFrame);
                        menu->set_process_mode(ProcessMode::Pausable);
                    },
                    false},
        ArrivalCase{"MovedFromTheBattleToThePopupLayer",
                    [](Scene& s) {
                        auto* menu = s.battle->make_child<Panel>("menu");
                        menu->add_child(s.make_timer());
                        s.tree.step(kFrame);
                        s.layer->add_child(menu->detach());
                    },
                    true},
        ArrivalCase{"TakenOutGivenANewLifeAndPutBack",
                    [](Scene& s) {
                        auto* menu = s.layer->make_child<Panel>("menu");
                        menu->add_child(s.make_timer());
                        s.tree.step(kFrame);
                        std::unique_ptr<Node> kept = s.timer->detach();
                        kept->renew_identity();
                        menu->add_child(std::move(kept));
                    },
                    true},
        ArrivalCase{"SwitchedOffAndOnAgain",
                    [](Scene& s) {
                        s.layer->add_child(s.make_timer());
                        s.tree.step(kFrame);
                        s.timer->set_process(false);
                        s.tree.step(kFrame);
                        s.timer->set_process(true);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// What runs, in order, after nodes of every kind came and went: the same as a tree built fresh.
TEST(SceneTreeLists, ProcessOrderSurvivesNodesComingAndGoing) {
    SceneTree tree;
    std::vector<std::string> log;
    struct Tick : Node {
        std::vector<std::string>* log;
        Tick(std::string n, std::vector<std::string>* log, int priority = 0) : Node(std::move(n)), log(log) {
            set_process(true);
            set_process_priority(priority);
        }
        void process(double) override { log->push_back(name()); }
    };
    Node* a = tree.root()->make_child<Panel>("a");
    Node* b = tree.root()->make_child<Panel>("b");
    a->make_child<Tick>("a1", &log);
    b->make_child<Tick>("b1", &log);
    tree.step(kFrame);
    // Quiet nodes in front of both, a ticker ahead of a1 in the tree, one with a lower priority
    // deep inside, and b moved in front of a.
    for (int i = 0; i < 5; ++i) a->add_child(std::make_unique<Panel>("quiet"), 0);
    a->add_child(std::make_unique<Tick>("a0", &log), 0);
    b->make_child<Panel>("deep")->make_child<Tick>("first", &log, -1);
    tree.step(kFrame);
    log.clear();
    tree.step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "a0", "a1", "b1"}));
    tree.root()->move_child(b, 0);
    log.clear();
    tree.step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b1", "a0", "a1"}));
    a->find_child("a0")->queue_free();
    for (int i = 0; i < 5; ++i) a->find_child("quiet")->queue_free();
    tree.step(kFrame);
    log.clear();
    tree.step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b1", "a1"}));
}

// A group's members in tree order while members leave from the middle and come back.
TEST(SceneTreeLists, GroupsKeepTreeOrderAndOneEntryAMember) {
    SceneTree tree;
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        Node* n = tree.root()->make_child<Node>("n" + std::to_string(i));
        n->add_to_group("foes");
        n->add_to_group("foes");  // once is enough
        nodes.push_back(n);
    }
    EXPECT_EQ(tree.group_size("foes"), 6u);
    std::unique_ptr<Node> second = nodes[1]->detach();
    std::unique_ptr<Node> fourth = nodes[3]->detach();
    EXPECT_EQ(tree.nodes_in_group("foes"), (std::vector<Node*>{nodes[0], nodes[2], nodes[4], nodes[5]}));
    tree.root()->add_child(std::move(fourth), 0);
    tree.root()->add_child(std::move(second));
    EXPECT_EQ(tree.nodes_in_group("foes"), (std::vector<Node*>{nodes[3], nodes[0], nodes[2], nodes[4], nodes[5], nodes[1]}));
    nodes[5]->remove_from_group("foes");
    nodes[0]->queue_free();
    tree.step(kFrame);
    EXPECT_EQ(tree.nodes_in_group("foes"), (std::vector<Node*>{nodes[3], nodes[2], nodes[4], nodes[1]}));
    EXPECT_EQ(tree.first_node_in_group("foes"), nodes[3]);
}

}  // namespace
