/*
 * Checks how Area2D nodes report the areas they overlap. A test places areas in a scene tree,
 * changes something, steps the tree and compares the text log that the entered and exited signals
 * have filled; taking the log empties it, so each comparison covers only what came since the last.
 * Changes to placement, shape or switches show at the next step, while leaving the tree or taking
 * a new identity is reported at once. The log is compared as a sequence ordered by instance id, so
 * the order in which a test makes its areas matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/area2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/control.hpp"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Areas on the root whose reports land in one log as "monitor+other" and "monitor-other".
struct AreaScene : ::testing::Test {
    Log log;  // outlives the tree, whose teardown still reports exits
    SceneTree tree;

    // The default shape is made anew for each call, so areas share a shape only when a test passes
    // the same one. Two default circles overlap when their centres are less than 20 apart. The
    // parent owns the area; the returned pointer only refers to it.
    Area2D* make(const std::string& name, Vec2 pos, std::shared_ptr<Shape2D> shape = Shape2D::circle(10),
                 Node* parent = nullptr) {
        auto* a = (parent ? parent : tree.root())->make_child<Area2D>(name);
        a->set_position(pos);
        a->set_shape(std::move(shape));
        watch(a);
        return a;
    }
    // The area is both sender and receiver, so these connections last only as long as its
    // identity. A test that renews the identity has to call this again. Handlers a test adds later
    // run after the logging ones, so the report is logged before they act on it.
    void watch(Area2D* a) {
        a->area_entered.connect(a, [this, a](Area2D* o) { log.push_back(a->name() + "+" + o->name()); });
        a->area_exited.connect(a, [this, a](Area2D* o) { log.push_back(a->name() + "-" + o->name()); });
    }
    void step() { tree.step(1.0 / 60.0); }
    Log take() { return std::exchange(log, {}); }
    PhysicsWorld& world() { return PhysicsWorld::of(tree); }
};

}  // namespace

// The mask and monitoring belong to the looking area a, the layer and monitorable to the area b it
// looks at; seen tells whether a lists b.
struct FilterCase {
    const char* name;
    std::uint32_t mask;
    bool monitoring;
    std::uint32_t layer;
    bool monitorable;
    bool seen;
};

TEST_F(AreaScene, LayerMaskAndSwitchesDecideWhoSeesWhom) {
    constexpr std::uint32_t kPlayer = 1, kEnemy = 2, kWall = 128;
    // An area is seen when its layer shares a bit with the mask. With mask 2 | 128 = 130, layer 1
    // gives 130 & 1 = 0 and is not seen; with mask 2, layers 1 | 2 = 3 give 3 & 2 = 2 and are.
    const FilterCase cases[] = {
        {"player scan sees an enemy body", kEnemy | kWall, true, kEnemy, true, true},
        {"player scan never lists a player body", kEnemy | kWall, true, kPlayer, true, false},
        {"player scan sees a wall", kEnemy | kWall, true, kWall, true, true},
        {"enemy scan sees a player body", kPlayer | kWall, true, kPlayer, true, true},
        {"a body on two layers", kEnemy, true, kPlayer | kEnemy, true, true},
        {"the top layer bit", 0x80000000u, true, 0x80000000u, true, true},
        {"an empty mask sees nothing", 0, true, 0xffffffffu, true, false},
        {"an area on no layer is never seen", 0xffffffffu, true, 0, true, false},
        {"not monitoring", kEnemy, false, kEnemy, true, false},
        {"not monitorable", kEnemy, true, kEnemy, false, false},
    };
    for (const auto& c : cases) {
        Area2D* a = make("a", {0, 0});
        // The centres are 5 apart and the radii add up to 20, so the shapes overlap in every row
        // and only the filters decide.
        Area2D* b = make("b", {5, 0});
        a->set_collision_mask(c.mask);
        a->set_monitoring(c.monitoring);
        b->set_collision_layer(c.layer);
        b->set_monitorable(c.monitorable);
        b->set_collision_mask(0);  // b reports nothing, so the log is a's alone
        step();
        EXPECT_EQ(a->overlaps_area(b), c.seen) << c.name;
        EXPECT_EQ(take(), c.seen ? Log{"a+b"} : Log{}) << c.name;
        EXPECT_FALSE(b->has_overlapping_areas()) << c.name;
        // The pointer that detach returns is dropped, which destroys the area, so the next row
        // starts without it.
        a->detach();
        b->detach();
        // When a was seeing b, detaching it has just logged "a-b", which must not leak into the
        // next row.
        take();
    }
}

TEST_F(AreaScene, ReportsInInstanceIdOrderWithExitsAndEntriesInterleaved) {
    // Made in this order, so the instance ids run c < a < b, unlike the names.
    Area2D* c = make("c", {0, 0});
    Area2D* a = make("a", {5, 0});
    Area2D* b = make("b", {10, 0});
    step();
    // Monitors take their turns by id, and each lists the others by id as well.
    EXPECT_EQ(take(), (Log{"c+a", "c+b", "a+c", "a+b", "b+c", "b+a"}));
    EXPECT_EQ(c->overlapping_areas(), (std::vector<Area2D*>{a, b}));
    EXPECT_EQ(b->overlapping_areas(), (std::vector<Area2D*>{c, a}));
    step();
    EXPECT_EQ(take(), Log{}) << "no change, no report";

    a->set_position({500, 0});
    step();
    // c and b are still 10 apart, so they say nothing about each other.
    EXPECT_EQ(take(), (Log{"c-a", "a-c", "a-b", "b-a"}));

    for (Area2D* x : {a, b, c}) x->detach();
    take();

    // One monitor losing one area and finding another: ordered by the others' ids, whether exit
    // or entry, not all exits first.
    Area2D* low = make("low", {500, 0});
    Area2D* m = make("m", {0, 0});
    Area2D* high = make("high", {5, 0});
    // With empty masks low and high report nothing, so the log holds only m's view.
    low->set_collision_mask(0);
    high->set_collision_mask(0);
    step();
    EXPECT_EQ(take(), Log{"m+high"});
    high->set_position({500, 0});
    low->set_position({5, 0});
    step();
    // low has the smaller id, so its entry comes before the exit of high. After the swap below,
    // the same rule puts the exit of low first.
    EXPECT_EQ(take(), (Log{"m+low", "m-high"}));
    low->set_position({500, 0});
    high->set_position({5, 0});
    step();
    EXPECT_EQ(take(), (Log{"m-low", "m+high"}));
    EXPECT_EQ(m->overlapping_areas(), std::vector<Area2D*>{high});
}

TEST_F(AreaScene, MonitoringSwitchesTakeEffectAtTheNextStep) {
    Area2D* a = make("a", {0, 0});
    Area2D* b = make("b", {5, 0});
    b->set_collision_mask(0);
    step();
    EXPECT_EQ(take(), Log{"a+b"});

    a->set_monitoring(false);
    EXPECT_TRUE(a->overlaps_area(b)) << "still overlapping until the step";
    step();
    EXPECT_EQ(take(), Log{"a-b"});
    EXPECT_FALSE(a->has_overlapping_areas());
    // b leaves and returns while a is switched off, and neither move is logged.
    b->set_position({500, 0});
    step();
    b->set_position({5, 0});
    step();
    EXPECT_EQ(take(), Log{}) << "an area not monitoring reports nothing";

    a->set_monitoring(true);
    step();
    EXPECT_EQ(take(), Log{"a+b"}) << "switching on reports what is already inside";

    b->set_monitorable(false);
    step();
    EXPECT_EQ(take(), Log{"a-b"});
    b->set_monitorable(true);
    step();
    EXPECT_EQ(take(), Log{"a+b"});

    // One pair of switches on each side, both back where they were when the step looks; a step
    // compares with the last step, not with what happened in between.
    a->set_monitoring(false);
    a->set_monitoring(true);
    b->set_collision_layer(0);
    b->set_collision_layer(1);
    step();
    EXPECT_EQ(take(), Log{}) << "switched off and on between steps changes nothing";
}

TEST_F(AreaScene, LeavingTheTreeReportsExitsAtOnceBothWays) {
    Area2D* a = make("a", {0, 0});
    Area2D* b = make("b", {5, 0});
    // c is 24 from a, beyond the 20 that the radii add up to, but 19 from b, so b overlaps both
    // and a and c never meet.
    Area2D* c = make("c", {24, 0});
    step();
    EXPECT_EQ(take(), (Log{"a+b", "b+a", "b+c", "c+b"}));

    // Holding the returned pointer keeps b alive, so it can still be asked about its overlaps and
    // put back later.
    std::unique_ptr<Node> owned = b->detach();
    EXPECT_EQ(take(), (Log{"b-a", "b-c", "a-b", "c-b"})) << "its own overlaps first, then its watchers, by id";
    EXPECT_FALSE(a->has_overlapping_areas());
    EXPECT_FALSE(b->has_overlapping_areas());
    EXPECT_FALSE(c->has_overlapping_areas());
    EXPECT_EQ(world().area_count(), 2u);
    // The exits were already reported when b left, so the step must not repeat them.
    step();
    EXPECT_EQ(take(), Log{});

    // It is the same object with the same id, so b takes its old place between a and c.
    tree.root()->add_child(std::move(owned));
    step();
    EXPECT_EQ(take(), (Log{"a+b", "b+a", "b+c", "c+b"}));

    // A whole subtree leaving: every area in it reports, children before parents.
    auto* holder = tree.root()->make_child<Node2D>("holder");
    Area2D* d = make("d", {0, 0}, Shape2D::circle(10), holder);
    make("e", {0, 0}, Shape2D::circle(10), d);
    step();
    take();
    holder->queue_free();
    step();
    // e goes first: its own exits, then those of its watchers a, b and d. By d's turn e is gone
    // from its list, so only a and b are left. c, 24 away, overlaps neither.
    EXPECT_EQ(take(), (Log{"e-a", "e-b", "e-d", "a-e", "b-e", "d-e", "d-a", "d-b", "a-d", "b-d"}));
    EXPECT_EQ(a->overlapping_areas(), std::vector<Area2D*>{b});
}

TEST_F(AreaScene, AreaFreedWhileAnotherIsStillReportingItsLeave) {
    Area2D* a = make("a", {0, 0});
    Area2D* b = make("b", {5, 0});
    Area2D* c = make("c", {10, 0});
    Area2D* d = make("d", {15, 0});
    step();
    take();
    // Hearing a leave, b frees c: c's own leave is reported in full inside a's, and a's
    // remaining reports still reach d, while c, gone, hears nothing more.
    b->area_exited.connect(b, [c](Area2D* o) {
        // The returned pointer is dropped, so c is destroyed while the reports about a are still
        // going out.
        if (o->name() == "a") c->detach();
    });
    std::unique_ptr<Node> owned = a->detach();
    // The reports from "c-b" to "d-c" are c's whole leave, nested between b and d hearing about a.
    // There is no "c-a", because c goes before its turn to hear it.
    EXPECT_EQ(take(), (Log{"a-b", "a-c", "a-d", "b-a", "c-b", "c-d", "b-c", "d-c", "d-a"}));
    EXPECT_EQ(b->overlapping_areas(), std::vector<Area2D*>{d});
    EXPECT_EQ(d->overlapping_areas(), std::vector<Area2D*>{b});
    EXPECT_EQ(world().area_count(), 2u);
}

TEST_F(AreaScene, AreasJoiningInAnyOrderReportByInstanceId) {
    Area2D* a = make("a", {0, 0});
    Area2D* b = make("b", {5, 0});
    Area2D* c = make("c", {10, 0});
    make("d", {15, 0});
    step();
    take();
    std::unique_ptr<Node> out_b = b->detach();
    std::unique_ptr<Node> out_c = c->detach();
    take();
    // a and d are 15 apart and overlap all along, so neither "a+d" nor "d+a" appears in the next
    // log.
    step();
    // Joining in the order e, c, b, while a and d stay: every list comes out in id order.
    make("e", {7, 0});
    tree.root()->add_child(std::move(out_c));
    tree.root()->add_child(std::move(out_b));
    step();
    // b and c keep their ids although they left and came back, while e, made last, comes at the
    // end of each list.
    EXPECT_EQ(take(), (Log{"a+b", "a+c", "a+e", "b+a", "b+c", "b+d", "b+e", "c+a", "c+b", "c+d", "c+e", "d+b",
                           "d+c", "d+e", "e+a", "e+b", "e+c", "e+d"}));
    EXPECT_EQ(a->overlapping_areas().size(), 4u);
    EXPECT_EQ(world().area_count(), 5u);
}

TEST_F(AreaScene, AreaFreedInsideItsOwnEntryHandler) {
    // p < x < q by instance id: p reports x before x reports anything, q after.
    Area2D* p = make("p", {0, 0});
    Area2D* x = make("x", {5, 0});
    Area2D* q = make("q", {10, 0});
    // Only the entry of p has been recorded by then, so x leaves with a single exit "x-p",
    // answered by "p-x".
    x->area_entered.connect(x, [x](Area2D*) { x->detach(); });  // dropped here: destroyed mid-emit
    step();
    EXPECT_EQ(take(), (Log{"p+x", "p+q", "x+p", "x-p", "p-x", "q+p"}))
        << "x's later entry (x+q) and q's report of x never happen";
    EXPECT_EQ(p->overlapping_areas(), std::vector<Area2D*>{q});
    EXPECT_EQ(q->overlapping_areas(), std::vector<Area2D*>{p});
    step();
    EXPECT_EQ(take(), Log{});
}

TEST_F(AreaScene, AreaQueuedForFreeInsideItsHandlerReportsUntilTheFrameEnds) {
    Area2D* p = make("p", {0, 0});
    Area2D* x = make("x", {5, 0});
    Area2D* q = make("q", {10, 0});
    p->set_collision_mask(0);
    q->set_collision_mask(0);
    // The handler runs for both entries, so x is queued twice. It stays in the tree meanwhile,
    // which is why "x+q" is still reported; its exits follow before the step returns.
    x->area_entered.connect(x, [x](Area2D*) { x->queue_free(); });
    step();
    EXPECT_EQ(take(), (Log{"x+p", "x+q", "x-p", "x-q"}));
    // Only p and q are left on the root once the step is over.
    EXPECT_EQ(tree.root()->child_count(), 2u);
    EXPECT_FALSE(p->has_overlapping_areas());
}

TEST_F(AreaScene, AreaFreedInsideAnotherAreasHandler) {
    Area2D* p = make("p", {0, 0});
    Area2D* x = make("x", {5, 0});
    Area2D* y = make("y", {8, 0});
    Area2D* q = make("q", {10, 0});
    // p destroys y, which has pending reports of its own and about it; and, once x reports q,
    // x destroys p, whose reports were already made.
    p->area_entered.connect(p, [y](Area2D* o) {
        // Nobody has recorded y yet, and y has recorded nobody, so it goes without a single exit.
        if (o->name() == "x") y->detach();
    });
    x->area_entered.connect(x, [p](Area2D* o) {
        // p leaves during x's turn, so "p-x" and "p-q" are logged there, followed by "x-p" from
        // its watcher. q has not recorded p yet and has nothing to take back.
        if (o->name() == "q") p->detach();
    });
    step();
    EXPECT_EQ(take(), (Log{"p+x", "p+q", "x+p", "x+q", "p-x", "p-q", "x-p", "q+x"}))
        << "y never reports nor is reported; q never reports p, gone before q's turn";
    EXPECT_EQ(x->overlapping_areas(), std::vector<Area2D*>{q});
    EXPECT_EQ(q->overlapping_areas(), std::vector<Area2D*>{x});
}

TEST_F(AreaScene, HandlersMovingAddingOrDisablingAreasShowAtTheNextStep) {
    Area2D* p = make("p", {0, 0});
    Area2D* x = make("x", {5, 0});
    Area2D* q = make("q", {10, 0});
    x->set_collision_mask(0);
    q->set_collision_mask(0);
    p->area_entered.connect(p, [&, p, x, q](Area2D* o) {
        // Without this guard the entries of q and later of n would run the changes again and make
        // still more areas.
        if (o != x) return;
        x->set_position({500, 0});
        q->set_monitorable(false);
        make("n", {0, 0});
        EXPECT_TRUE(PhysicsWorld::of(tree).is_reporting());
        EXPECT_TRUE(p->overlaps_area(x)) << "an entry is recorded before it is reported";
    });
    step();
    EXPECT_EQ(take(), (Log{"p+x", "p+q"})) << "q was still monitorable when the step began";
    EXPECT_FALSE(world().is_reporting());
    step();
    // n overlaps p alone: x has moved away and q can no longer be seen. Made last, n comes after x
    // and q in p's list and takes its turn after p.
    EXPECT_EQ(take(), (Log{"p-x", "p-q", "p+n", "n+p"}));
}

TEST_F(AreaScene, RecycledAreaStartsClean) {
    Area2D* s = make("s", {0, 0});
    Area2D* r = make("r", {5, 0});
    step();
    EXPECT_EQ(take(), (Log{"s+r", "r+s"}));

    // The pool's way: out of the tree, a new identity, back in somewhere else.
    Weak<Area2D> old = r;
    // Kept in a pointer, so the same object lives on and can be put back under its new identity.
    std::unique_ptr<Node> pooled = r->detach();
    EXPECT_EQ(take(), (Log{"r-s", "s-r"}));
    r->renew_identity();
    EXPECT_FALSE(old.valid());
    watch(r);  // the old life's receivers went stale with it
    // Far from s, so joining the tree again reports nothing until r moves back.
    r->set_position({300, 0});
    tree.root()->add_child(std::move(pooled));
    step();
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(r->has_overlapping_areas());
    EXPECT_FALSE(s->has_overlapping_areas());
    r->set_position({5, 0});
    step();
    EXPECT_EQ(take(), (Log{"s+r", "r+s"}));

    // Recycled without leaving the tree: everyone hears the old life go, the new one comes next step.
    r->renew_identity();
    // This is logged without a step. "r-s" is absent because r's own receivers belonged to the
    // identity that has just ended.
    EXPECT_EQ(take(), (Log{"s-r"}));
    EXPECT_FALSE(r->has_overlapping_areas());
    // Connected before the step, or r's new entry would go unlogged.
    watch(r);
    step();
    EXPECT_EQ(take(), (Log{"s+r", "r+s"}));
}

TEST_F(AreaScene, ShapeFollowsTheGlobalTransformWithOffsetRotationAndScale) {
    auto* parent = tree.root()->make_child<Node2D>("parent");
    parent->set_position({100, 0});
    parent->set_rotation(1.5707963267948966f);
    parent->set_scale({2, 2});
    // A bar 10 wide and 2 high, moved 5 along the area's x: in the world it stands upright,
    // 20 long and 4 wide, centred at (100, 30).
    Area2D* bar = make("bar", {10, 0}, Shape2D::rectangle({5, 1}), parent);
    // The offset lies in the area's own space, so it turns and grows with it. The area's origin
    // lands at (100, 20); the offset of 5 doubles to 10 and points along the world's y, which puts
    // the centre at (100, 30).
    bar->set_shape_offset({5, 0});
    Area2D* tilted = make("tilted", {0, 300}, Shape2D::rectangle({50, 1}));
    // rectangle takes half sizes, so 50 reaches 50 to each side of y = 300.
    tilted->set_shape_rotation(1.5707963267948966f);  // a vertical bar from y = 250 to 350
    step();
    auto at = [&](float x, float y) { return world().areas_at_point({x, y}); };
    // The bar covers x from 98 to 102 and y from 20 to 40. The first two points lie inside near
    // its ends, the next three just past a side or an end.
    EXPECT_EQ(at(100, 38), std::vector<Area2D*>{bar});
    EXPECT_EQ(at(101.5f, 22), std::vector<Area2D*>{bar});
    EXPECT_TRUE(at(103, 30).empty());
    EXPECT_TRUE(at(100, 19).empty());
    EXPECT_TRUE(at(100, 41).empty());
    // This point is inside only if the shape is turned, and (45, 300) only if it is not.
    EXPECT_EQ(at(0, 345), std::vector<Area2D*>{tilted});
    EXPECT_TRUE(at(45, 300).empty());
    EXPECT_EQ(bar->shape_global_transform().origin.y, 30.0f);
}

TEST_F(AreaScene, SharedShapeChangesReachEveryAreaUsingIt) {
    auto bullet = Shape2D::circle(2);
    Area2D* b1 = make("b1", {0, 0}, bullet);
    Area2D* b2 = make("b2", {100, 0}, bullet);
    make("t1", {20, 0}, Shape2D::circle(2));
    make("t2", {120, 0}, Shape2D::circle(2));
    // On no layer, the bullets are not seen by their targets, so only the bullets report.
    for (Area2D* b : {b1, b2}) b->set_collision_layer(0);
    step();
    EXPECT_EQ(take(), Log{});
    // At first the radii add up to 2 + 2 = 4 over a distance of 20. Now 19 + 2 = 21 reaches the
    // target, for both areas, though neither had its shape set again.
    bullet->set_radius(19);
    step();
    EXPECT_EQ(take(), (Log{"b1+t1", "b2+t2"}));
    // b2 still holds the shared shape and its overlap with t2, so only b1 reports.
    b1->set_shape(nullptr);
    step();
    EXPECT_EQ(take(), Log{"b1-t1"}) << "an area without a shape meets nothing";
}

TEST_F(AreaScene, NonFiniteOrFarAwayAreasDoNotDisturbTheRest) {
    make("a", {0, 0});
    make("b", {5, 0});
    Area2D* lost = make("lost", {NAN, 0});
    make("far", {3e30f, -3e30f});
    // The circle is large enough to cover a and b, yet far lies well outside it.
    Area2D* huge = make("huge", {0, 0}, Shape2D::circle(1e20f));
    huge->set_collision_mask(0);
    step();
    EXPECT_EQ(take(), (Log{"a+b", "a+huge", "b+a", "b+huge"}));
    lost->set_position({0, 0});
    step();
    // Once its position is finite, lost is an ordinary area again and reports huge as well.
    EXPECT_EQ(take(), (Log{"a+lost", "b+lost", "lost+a", "lost+b", "lost+huge"}));
    // An infinite scale takes lost out of play again, and this is reported as ordinary exits on
    // both sides.
    lost->set_scale({INFINITY, 1});
    step();
    EXPECT_EQ(take(), (Log{"a-lost", "b-lost", "lost-a", "lost-b", "lost-huge"}));
}

TEST_F(AreaScene, DeeplyNestedAreaIsPlacedByItsWholeChain) {
    Node* parent = tree.root();
    for (int depth = 0; depth < 12; ++depth) {
        auto* n = parent->make_child<Node2D>("n" + std::to_string(depth));
        n->set_position({10, float(depth)});
        n->set_rotation(0.1f);
        n->set_scale({1.05f, 1.05f});
        parent = n;
    }
    Area2D* deep = make("deep", {3, 4}, Shape2D::rectangle({2, 1}), parent);
    deep->set_shape_rotation(0.5f);
    // The probe hangs on the root, so its position is already a global one.
    Area2D* probe = make("probe", {}, Shape2D::circle(0.05f));
    probe->set_collision_mask(0);
    const Transform2D xf = deep->shape_global_transform();
    // The rectangle's corner is at (2, 1), so (1.8, 0.8) lies 0.2 inside both edges and (2.3, 1.3)
    // below lies 0.3 outside both. The probe is small enough not to bridge these gaps.
    probe->set_position(xf.xform({1.8f, 0.8f}));  // just inside a corner, wherever the chain put it
    step();
    EXPECT_EQ(take(), Log{"deep+probe"});
    probe->set_position(xf.xform({2.3f, 1.3f}));
    step();
    EXPECT_EQ(take(), Log{"deep-probe"});
}

// A still battlefield where one thing changes at a time: the area it touches reports, and only it.
// The changes come from every place an area's placement can change: an ancestor's transform
// (under plain nodes, under a control and under a chain too deep to follow whole), the area's
// shape swapped or resized, its offset, and its monitoring and layer switches.
TEST_F(AreaScene, OneChangeInAStillFieldIsReportedExactlyOnce) {
    // They stand 30 apart with radii adding up to 20, so they never meet each other, and their
    // layer and mask concern only their own kind.
    for (int k = 0; k < 40; ++k) {  // bystanders, enough for the field to need a grid
        Area2D* still = make("still" + std::to_string(k), {float(k % 8) * 30, 1000.0f + float(k / 8) * 30});
        still->set_collision_layer(2);
        still->set_collision_mask(2);
    }
    auto* field = tree.root()->make_child<Node2D>("field");
    auto* holder = field->make_child<Node2D>("holder");
    Area2D* deep = make("deep", {}, Shape2D::circle(10), holder);
    deep->set_collision_mask(0);
    Area2D* probe = make("probe", {315, 0});
    // On no layer, the probe is never seen. The areas it is meant to meet have empty masks, so
    // each expected report is the probe's own.
    probe->set_collision_layer(0);
    auto* panel = tree.root()->make_child<Control>("panel");
    panel->set_position({0, -500});
    Area2D* hud = make("hud", {}, Shape2D::circle(10), panel);
    hud->set_collision_mask(0);
    Node* top = tree.root();
    Node2D* chain_top = nullptr;
    for (int depth = 0; depth < 10; ++depth) {
        auto* n = top->make_child<Node2D>("n" + std::to_string(depth));
        // Only the topmost node is given a position; the nine below it pass it on unchanged to
        // cut.
        if (!chain_top) {
            chain_top = n;
            n->set_position({0, 500});
        }
        top = n;
    }
    Area2D* cut = make("cut", {}, Shape2D::circle(10), top);
    cut->set_collision_mask(0);
    step();
    ASSERT_EQ(take(), Log{});

    // Declared outside the table because the changes refer to it, and resizing it later must reach
    // the area that uses it.
    std::shared_ptr<Shape2D> small = Shape2D::circle(2);
    struct Change {
        const char* what;
        std::function<void()> apply;
        Log reports;
    };
    // Each change builds on the one before. Moving field puts deep at x = 300, 15 from the probe:
    // radii 10 + 10 = 20 meet, 2 + 10 = 12 do not, 8 + 10 = 18 do. The offset of -20 widens the
    // distance to 35. Shrinking by 0.1 leaves a radius of 0.8, and 10.8 is again too short.
    const std::vector<Change> changes = {
        {"grandparent moves", [&] { field->set_position({300, 0}); }, {"probe+deep"}},
        {"shape swapped", [&] { deep->set_shape(small); }, {"probe-deep"}},
        {"shape resized", [&] { small->set_radius(8); }, {"probe+deep"}},
        {"shape offset", [&] { deep->set_shape_offset({-20, 0}); }, {"probe-deep"}},
        {"offset back", [&] { deep->set_shape_offset({}); }, {"probe+deep"}},
        {"monitoring off", [&] { probe->set_monitoring(false); }, {"probe-deep"}},
        {"monitoring on", [&] { probe->set_monitoring(true); }, {"probe+deep"}},
        {"layer off", [&] { deep->set_collision_layer(0); }, {"probe-deep"}},
        {"layer on", [&] { deep->set_collision_layer(1); }, {"probe+deep"}},
        {"parent shrinks", [&] { holder->set_scale({0.1f, 0.1f}); }, {"probe-deep"}},
        {"control moves", [&] { panel->set_position({315, 0}); }, {"probe+hud"}},
        {"top of a deep chain moves", [&] { chain_top->set_position({300, 0}); }, {"probe+cut"}},
        {"set to where it is", [&] { field->set_position({300, 0}); }, {}},
    };
    for (const Change& c : changes) {
        c.apply();
        step();
        EXPECT_EQ(take(), c.reports) << c.what;
        // A second step with nothing changed shows that the report was made once and that the new
        // state was kept.
        step();
        EXPECT_EQ(take(), Log{}) << c.what << ", then nothing moves";
    }
}
