/*
 * Feeds scripted mouse events to clickable nodes and compares the signals they emit, in order,
 * with an expected log. Events enter through the clickables service, which picks the node that
 * takes a press, and time passes when a test steps the scene tree. The fixture holds the tree, the
 * services built on it and one shared log, so a test that plays several gestures clears the log
 * between them. Later tests cover overlap, removal of hovered nodes, list order and the sprite's
 * fading.
 */
#include "game/core/clickable.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "game/core/clickables.hpp"
#include "game/services.hpp"

using engine::Vec2;
using game::Clickable;

namespace {

// A 40 by 40 clickable at the origin whose signals write a log line each.
class ClickableTest : public ::testing::Test {
protected:
    ClickableTest() : services(tree) {}

    // The tree's root owns the new node. The returned pointer is borrowed and is good until the
    // node is destroyed.
    Clickable* add(int priority, Vec2 at = {0, 0}) {
        auto* c = tree.root()->make_child<Clickable>();
        // The two numbers are half sizes: the shape reaches 20 units each way from the node's
        // position.
        c->set_shape(engine::Shape2D::rectangle({20, 20}));
        c->set_position(at);
        c->sort_priority = priority;
        return c;
    }
    // Each handler copies the prefix, because it runs long after this call has returned. The
    // prefix tells the nodes apart when two of them share the log.
    void record(Clickable* c, const std::string& who = "") {
        c->click.connect([this, who] { log.push_back(who + "click"); });
        c->double_click.connect([this, who] { log.push_back(who + "double_click"); });
        c->pressing.connect([this, who](bool b) { log.push_back(who + (b ? "pressing(true)" : "pressing(false)")); });
        c->dragging.connect([this, who](Vec2 p) { log.push_back(who + "dragging" + text(p)); });
        c->drag_to_origin.connect([this, who] { log.push_back(who + "drag_to_origin"); });
        c->drag_to.connect([this, who](Vec2 p) { log.push_back(who + "drag_to" + text(p)); });
    }
    // Default stream formatting drops the fraction of whole numbers, so a drag to x 300 reads
    // "(300,0)" in the expected lists.
    static std::string text(Vec2 p) {
        std::ostringstream s;
        s << "(" << p.x << "," << p.y << ")";
        return s.str();
    }
    void button(Vec2 at, bool pressed, bool double_click = false) {
        engine::MouseButtonEvent e;
        e.position = at;
        e.pressed = pressed;
        e.double_click = double_click;
        svc().clickables.input({e});
    }
    void move(Vec2 at) {
        engine::MouseMotionEvent e;
        e.position = at;
        svc().clickables.input({e});
    }
    // Time advances in steps of 0.05 s. The small slack stops rounding in the running sum from
    // adding a step: wait(0.15) steps at t = 0, 0.05 and 0.10, which makes three.
    void wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) tree.step(0.05);
    }
    game::Services& svc() { return services; }
    // Deletes the node now (not at the end of the frame).
    static void destroy(engine::Node* n) { n->parent()->remove_child(n); }

    // Must stay above services, which is constructed from it. Members are built in this order and
    // destroyed in reverse, so the tree also outlives the services.
    engine::SceneTree tree;
    game::Services services;
    std::vector<std::string> log;
};

struct Press {
    Vec2 at;
    bool double_click = false;
};
struct Release {
    Vec2 at;
};
struct Move {
    Vec2 at;
};
struct Wait {
    double seconds;
};
using Step = std::variant<Press, Release, Move, Wait>;

// The table rows fill these fields by position, so the four flags in a row are can_abort,
// handle_drag, use_double_click and handle_input. Reordering the fields would silently change what
// the rows mean.
struct GestureCase {
    const char* name;
    double click_wait = 0.2;
    bool can_abort = false;
    bool handle_drag = false;
    bool use_double_click = false;
    bool handle_input = true;
    std::vector<Step> steps;
    std::vector<std::string> expected;  // "|" marks the end of each wait
};

}  // namespace

// Plays each row on a fresh node. In the first row 0.1 s after the release is still short of
// click_wait 0.2, so the first "|" comes alone; the next 0.15 s brings the total to 0.25 and the
// click appears. With can_abort the press has to last: nothing at 0.9 s, pressing(true) by 1.05 s.
TEST_F(ClickableTest, GesturesGiveTheirSignalsInOrder) {
    // The node covers -20 to 20 on both axes, so the first point is inside it and the second far
    // outside.
    const Vec2 on{5, 5}, away{300, 0};
    const GestureCase cases[] = {
        {"click after click_wait", 0.2, false, false, false, true,
         {Press{on}, Release{on}, Wait{0.1}, Wait{0.15}},
         {"pressing(true)", "drag_to_origin", "pressing(false)", "|", "click", "|"}},
        {"click_wait 0 clicks at the release", 0.0, false, false, false, true,
         {Press{on}, Release{on}},
         {"pressing(true)", "drag_to_origin", "click", "pressing(false)"}},
        {"long press with can_abort: pressing(true) after 1 s and no click", 0.2, true, false, false, true,
         {Press{on}, Wait{0.9}, Wait{0.15}, Wait{0.45}, Release{on}, Wait{0.3}},
         {"|", "pressing(true)", "|", "|", "drag_to_origin", "pressing(false)", "|"}},
        {"short press with can_abort clicks and never says pressing(true)", 0.2, true, false, false, true,
         {Press{on}, Wait{0.5}, Release{on}, Wait{0.3}, Wait{1.0}},
         {"|", "drag_to_origin", "pressing(false)", "click", "|", "|"}},
        {"release away with handle_drag", 0.2, false, true, false, true,
         {Press{on}, Move{away}, Release{away}, Wait{0.3}},
         {"pressing(true)", "dragging(300,0)", "dragging(300,0)", "pressing(false)", "drag_to(300,0)", "|"}},
        {"dragging back over the object", 0.2, false, false, false, true,
         {Press{on}, Move{away}, Move{on}, Release{away}},
         {"pressing(true)", "dragging(300,0)", "drag_to_origin", "dragging(300,0)", "pressing(false)"}},
        {"a second press within click_wait cancels the first click", 0.2, false, false, false, true,
         {Press{on}, Release{on}, Wait{0.1}, Press{on, true}, Release{on}, Wait{0.3}},
         {"pressing(true)", "drag_to_origin", "pressing(false)", "|", "pressing(true)", "drag_to_origin",
          "pressing(false)", "click", "|"}},
        {"double click told apart", 0.2, false, false, true, true,
         {Press{on}, Release{on}, Wait{0.1}, Press{on, true}, Release{on}, Wait{0.3}},
         {"pressing(true)", "drag_to_origin", "pressing(false)", "|", "pressing(true)", "drag_to_origin",
          "pressing(false)", "double_click", "|"}},
        {"handle_input off ignores the pointer", 0.0, false, true, false, false,
         {Press{on}, Release{away}, Wait{0.3}},
         {"|"}},
        {"a press away from the object is not its press", 0.0, false, false, false, true,
         {Press{away}, Release{on}},
         {}},
    };
    for (const GestureCase& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same EXPECT below.
        SCOPED_TRACE(c.name);
        Clickable* target = add(1);
        target->set_click_wait(c.click_wait);
        target->can_abort = c.can_abort;
        target->handle_drag = c.handle_drag;
        target->use_double_click = c.use_double_click;
        target->handle_input = c.handle_input;
        record(target);
        log.clear();
        for (const Step& step : c.steps) {
            // A press moves the pointer there first, as a real mouse would. A release does not, so
            // a "dragging" entry logged at a release comes from the button event's own position.
            if (auto* p = std::get_if<Press>(&step)) move(p->at), button(p->at, true, p->double_click);
            else if (auto* r = std::get_if<Release>(&step)) button(r->at, false);
            else if (auto* m = std::get_if<Move>(&step)) move(m->at);
            else if (auto* w = std::get_if<Wait>(&step)) wait(w->seconds), log.push_back("|");
        }
        EXPECT_EQ(log, c.expected);
        destroy(target);
        // The next node also appears at the origin, so the pointer is taken far away to keep one
        // row's hover out of the next.
        move({1000, 1000});
    }
}

// The low node spans x from -20 to 20 and the high one from -10 to 30. The point 15 is over both,
// while -15 is over the low one alone.
TEST_F(ClickableTest, OnlyTheTopmostOfOverlappingClickablesTakesThePress) {
    Clickable* low = add(1);
    Clickable* high = add(2, {10, 0});
    record(low, "low:");
    record(high, "high:");
    // With no delay the click comes at the release, so this test never has to step the tree.
    for (Clickable* c : {low, high}) c->set_click_wait(0.0);
    move({15, 5});
    // Both nodes must be hovered here, otherwise the press would not show that priority decides.
    ASSERT_EQ(svc().clickables.current().size(), 2u);
    button({15, 5}, true);
    button({15, 5}, false);
    EXPECT_EQ(log, (std::vector<std::string>{"high:pressing(true)", "high:drag_to_origin", "high:click",
                                             "high:pressing(false)"}));
    log.clear();
    button({-15, 5}, true);  // over the low one only
    button({-15, 5}, false);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "low:click");
}

// Destroys nodes while the hover list still holds them. The list must then answer with the next
// live node, and with null once none is left.
TEST_F(ClickableTest, AFreedHoveredClickableIsSkipped) {
    Clickable* low = add(1);
    Clickable* high = add(2);
    low->set_click_wait(0.0);
    record(low, "low:");
    move({0, 0});
    game::Clickables& list = svc().clickables;
    ASSERT_EQ(list.back(), high);
    destroy(high);
    EXPECT_EQ(list.back(), low);
    button({0, 0}, true);
    button({0, 0}, false);
    // One full press and release gives four signals, all from the low node, the one that is
    // recorded.
    EXPECT_EQ(log.size(), 4u);
    destroy(low);
    EXPECT_EQ(list.back(), nullptr);
    button({0, 0}, true);  // nobody takes it, nothing breaks
}

// Uses a list of its own, apart from the service's. Appending a, b, c and a again leaves three
// entries, as the duplicate is ignored. Priorities 3, 1, 3 sort to b, a, c, and back() gives the
// last: the highest priority, latest arrival.
TEST_F(ClickableTest, HoverListSortsByPriorityKeepingArrivalOrderForEqualOnes) {
    game::Clickables list;
    EXPECT_EQ(list.back(), nullptr);
    Clickable* a = add(3);
    Clickable* b = add(1);
    Clickable* c = add(3);
    for (Clickable* x : {a, b, c, a}) list.append(x);
    ASSERT_EQ(list.current().size(), 3u);
    EXPECT_EQ(list.current()[0].get(), b);
    EXPECT_EQ(list.back(), c);
    list.erase(c);
    EXPECT_EQ(list.back(), a);
    tree.root()->remove_child(a);  // out of the tree: skipped and dropped
    EXPECT_EQ(list.back(), b);
}

TEST_F(ClickableTest, PressDimsTheSpriteAndReleaseRestoresIt) {
    auto owned = std::make_unique<Clickable>();
    owned->set_shape(engine::Shape2D::rectangle({20, 20}));
    auto* pic = owned->make_child<engine::Sprite2D>("Sprite");
    owned->sprite_path = "Sprite";  // found when it enters the tree
    // Only ownership moves into the tree. The nodes stay where they are in memory, so pic remains
    // valid.
    tree.root()->add_child(std::move(owned));
    move({0, 0});
    button({0, 0}, true);
    EXPECT_FLOAT_EQ(pic->modulate().a, 0.6f);
    button({0, 0}, false);
    EXPECT_FLOAT_EQ(pic->modulate().a, 1.0f);
}
