/*
 * Builds a research tree of seven nodes and checks how it is drawn, zoomed, dragged and bought
 * from. The first fixture fills the research table, then the tree with its layout, loads, and puts
 * a bare tree view of 500 x 300 on a canvas; its tests hand that view a list of learned nodes and
 * a function that says what is affordable. The second fixture adds the real research popup, which
 * has its own view of the same tree and takes both from the live services. Looks change with a
 * delay, so the tests let the scene run for a moment before reading them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/progression/node_info.hpp"
#include "game/progression/research_pop.hpp"
#include "game/progression/skill_tree.hpp"
#include "game/progression/tree_circle.hpp"
#include "game/progression/tree_node.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::GlobalTree;
using game::Json;
using game::svc;
using game::TreeNode;

// Step length for run_for, so that delays and animations advance in frames as they would at 60 per
// second.
constexpr double FRAME = 1.0 / 60.0;

// One row of the research table; growth is the amount that one count adds, and the %s in a
// description is where the amount goes.
Json research_row(double growth, const char* type = "additional", bool ruby = false, const char* description = "") {
    return Json{{"default", 0.0}, {"start", 0.0},       {"growth", growth},
                {"growth_type", type}, {"use_ruby", ruby}, {"description", description}};
}

// One node's slot. The two optional fields are left out unless asked for, so most nodes also cover
// the case of a slot without them.
Json slot(const char* value, double price, bool infinite = false, int unlock = 0) {
    Json s{{"type", "boosts"}, {"value", value}, {"price", price}, {"active", true}};
    if (infinite) s["infinite"] = true;
    if (unlock) s["unlock_ascension"] = unlock;
    return s;
}

// root -> a, root + a -> both (two prerequisites), root -> late (timeline 2), root -> inf
// (infinite), root -> ruby (paid in ruby); "currency_start" stands alone.
class TreeViewTest : public game::fakes::ServicesTest {
protected:
    TreeViewTest() {
        // The table comes before the tree, because the slots refer to its rows by their value.
        // Both calls return a list of problems, which must be empty here.
        EXPECT_TRUE(research()
                        .set_table(Json{{"currency", research_row(0.1, "additional", false, "Gold +%s")},
                                        {"global_damage", research_row(0.05)},
                                        {"exp_boost", research_row(0.05)},
                                        {"critical_chance", research_row(0.5, "additional", false, "Crit +%s")},
                                        {"soul_of_power_r", research_row(0.1, "additional", true)},
                                        {"relics", research_row(1)},
                                        {"start_wave", research_row(1)}})
                        .empty());
        const Json slots{{"root", slot("currency", 10)},         {"a", slot("global_damage", 5)},
                         {"both", slot("exp_boost", 5)},         {"late", slot("relics", 5, false, 2)},
                         {"inf", slot("critical_chance", 1, true)}, {"ruby", slot("soul_of_power_r", 1)},
                         {"currency_start", slot("start_wave", 1)}};
        // "previous" names what has to be learned first; "both" is the one node with two
        // prerequisites. The positions also fix the size of the tree that the dragging test relies
        // on.
        layout = Json{{"nodes", {"root", "a", "both", "late", "inf", "ruby", "currency_start"}},
                      {"positions",
                       {{"root", {0, 0}},
                        {"a", {200, 0}},
                        {"both", {400, 0}},
                        {"late", {0, 200}},
                        {"inf", {200, 200}},
                        {"ruby", {400, 200}},
                        {"currency_start", {600, 0}}}},
                      {"previous",
                       {{"a", {"root"}}, {"both", {"root", "a"}}, {"late", {"root"}}, {"inf", {"root"}}, {"ruby", {"root"}}}}};
        EXPECT_TRUE(research().set_tree(Json{{"type", "global"}, {"slots", slots}}, layout).empty());
        svc().saves.load_all_signal.emit();
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        holder = canvas->make_child<game::GlobalTreeHolder>("View");
        // Smaller than the tree in width but not in height, so that the dragging test meets both
        // ways of keeping a tree in view.
        holder->set_size({500.0f, 300.0f});
    }
    GlobalTree& research() { return svc().global_tree; }
    // Sets the balance by booking the difference, as modify adds to what is held.
    void paper(double amount) { svc().currencies.modify("paper", amount - svc().currencies.balance("paper"), false, {}, false); }
    // Hands the view a new state and waits a little longer than the redraw delay, since the nodes
    // do not change their look right away. The layout goes in by address and is a member of the
    // fixture, so it lives on after this call.
    void show(const std::vector<std::string>& learned, std::function<bool(std::string_view)> afford) {
        holder->set_boosts(research().tree(), &layout);
        holder->init_learned(learned, std::move(afford));
        tree.run_for(TreeNode::REDRAW_DELAY + 0.05, FRAME);
    }
    TreeNode* node(std::string_view k) { return holder->find_tree_node(k); }
    float alpha(std::string_view k) { return node(k)->self_modulate().a; }
    // The ring of a node that can be bought but is not selected: visible and in the colour for
    // that state.
    bool orange(std::string_view k) {
        return node(k)->outer_ring()->is_visible() && node(k)->outer_ring()->modulate() == TreeNode::OUTER_NOT_CHOOSE;
    }

    Json layout;
    game::GlobalTreeHolder* holder = nullptr;
};

// Three things decide how a node looks: whether it is learned, whether its prerequisites are, and
// whether it can be paid for. The affordable function is fixed to yes or no, so that the other two
// show on their own.
TEST_F(TreeViewTest, NodeLooksFollowLearnedAffordableAndBothPrerequisites) {
    // Everything affordable: what shows is what the prerequisites allow.
    show({"root"}, [](std::string_view) { return true; });
    EXPECT_FLOAT_EQ(alpha("root"), TreeNode::ACTIVE_ALPHA);
    EXPECT_FALSE(node("root")->outer_ring()->is_visible());
    EXPECT_FLOAT_EQ(alpha("a"), TreeNode::CAN_LEARN_ALPHA);
    EXPECT_TRUE(orange("a"));
    // One of two prerequisites learned: still locked.
    EXPECT_FALSE(node("both")->unlocked());
    EXPECT_FLOAT_EQ(alpha("both"), TreeNode::INACTIVE_ALPHA);
    EXPECT_FALSE(node("both")->outer_ring()->is_visible());

    show({"root", "a"}, [](std::string_view) { return true; });
    EXPECT_TRUE(node("both")->unlocked());
    EXPECT_FLOAT_EQ(alpha("both"), TreeNode::CAN_LEARN_ALPHA);
    // A learned infinite node that can be bought again keeps its ring; selected, it is white.
    show({"root", "inf"}, [](std::string_view) { return true; });
    EXPECT_FLOAT_EQ(alpha("inf"), TreeNode::ACTIVE_ALPHA);
    EXPECT_TRUE(orange("inf"));
    // Selecting changes the colour of the ring, while the node stays learned and available.
    holder->show_default("inf");
    EXPECT_EQ(node("inf")->outer_ring()->modulate(), TreeNode::OUTER_CHOOSE);
    // Nothing affordable: unlocked nodes are as faint as locked ones.
    show({"root"}, [](std::string_view) { return false; });
    EXPECT_FLOAT_EQ(alpha("a"), TreeNode::INACTIVE_ALPHA);
    EXPECT_FALSE(node("a")->outer_ring()->is_visible());
}

TEST_F(TreeViewTest, LinesBrightenWhenTheirPrerequisiteIsLearned) {
    // Reads the lines from what the tree last drew, so the test sees the brightness on screen and
    // not a flag in a node.
    auto line_alphas = [&] {
        std::vector<float> a;
        for (const engine::DrawItem& item : holder->tree()->draw_cache().items)
            if (item.kind == engine::DrawKind::Line) a.push_back(item.color.a);
        return a;
    };
    show({}, [](std::string_view) { return true; });
    // root->a, root->both, a->both, root->inf, root->ruby; "late" is hidden at timeline 0.
    const std::vector<float> before = line_alphas();
    ASSERT_EQ(before.size(), 5u);
    for (float a : before) EXPECT_FLOAT_EQ(a, game::SkillTree::LOCKED_LINE_ALPHA);
    show({"root"}, [](std::string_view) { return true; });
    int bright = 0;
    // A line is bright when the node it starts from is learned, whatever the state of its end.
    // Root starts four of the five lines; the one from a to both stays dim because a is not
    // learned.
    for (float a : line_alphas()) bright += a == 1.0f;
    EXPECT_EQ(bright, 4);  // all but a->both
}

TEST_F(TreeViewTest, ANodeOfALaterTimelineShowsFromThatTimelineOrAfterANewWorld) {
    struct Case {
        int ascension, new_world;
        bool test_mode, shown;
    };
    // Test mode wants the debug display, whatever build the tests were compiled as.
    debug_display_on();
    // "late" asks for timeline 2, so it is hidden at 0 and 1 and shown at 2. A new world or the
    // test mode shows it even at timeline 0.
    for (const Case c : {Case{0, 0, false, false}, Case{1, 0, false, false}, Case{2, 0, false, true},
                         Case{0, 1, false, true}, Case{0, 0, true, true}}) {
        svc().ascensions.ascension = c.ascension;
        svc().ascensions.new_world = c.new_world;
        svc().test.set_test(c.test_mode);
        // Makes sure that test mode really switched, as a silent refusal would spoil the last
        // case.
        ASSERT_EQ(svc().test.test(), c.test_mode);
        show({}, [](std::string_view) { return true; });
        EXPECT_EQ(node("late")->is_visible(), c.shown) << c.ascension << " " << c.new_world << " " << c.test_mode;
    }
    svc().test.set_test(false);
    log.prints();
}

TEST_F(TreeViewTest, ZoomStaysBetweenPointFourAndOneAndKeepsThePointerStill) {
    show({}, [](std::string_view) { return true; });
    // Starts at 0.8, inside the limits, so that the next call has to be stopped at the lower one.
    holder->move_on_start({0, 0}, 0.8);
    holder->zoom(0.1, engine::Vec2{100, 100});
    EXPECT_DOUBLE_EQ(holder->scale_factor(), game::TreeHolder::MIN_SCALE);
    // The view writes its zoom back to the research service, where it outlasts the view.
    EXPECT_DOUBLE_EQ(research().scale, game::TreeHolder::MIN_SCALE);
    holder->zoom(0.5);
    EXPECT_DOUBLE_EQ(holder->scale_factor(), game::TreeHolder::MIN_SCALE);
    const engine::Vec2 at{120, 80};
    // The spot of the layout that lies under the pointer before zooming, with position and zoom
    // taken out; 0.4 is the scale the view was just held at. It must be worked out before the next
    // zoom moves the tree.
    const engine::Vec2 layout_point = (at - holder->tree_position()) / 0.4f;
    holder->zoom(10.0, at);
    EXPECT_DOUBLE_EQ(holder->scale_factor(), game::TreeHolder::MAX_SCALE);
    // At scale 1 the same spot must land on (120, 80) again, so the tree has to shift while it
    // grows.
    const engine::Vec2 now = holder->tree_position() + layout_point * 1.0f;
    EXPECT_NEAR(now.x, at.x, 0.01);
    EXPECT_NEAR(now.y, at.y, 0.01);
}

TEST_F(TreeViewTest, ATreeDraggedAwaySlidesBackAfterAPauseAndStaysNearTheEdges) {
    show({}, [](std::string_view) { return true; });
    holder->move_on_start({0, 0}, 1.0);
    tree.run_for(0.5, FRAME);
    // Far beyond both limits, up and to the left, so that the tree has to be brought back on both
    // axes.
    holder->pan({-3000.0f, -2000.0f});
    const engine::Vec2 away = holder->tree_position();
    tree.run_for(0.08, FRAME);
    EXPECT_EQ(holder->tree_position(), away);  // still waiting
    // Together with the 0.08 s before, this makes 0.12 s for the pause, then the slide itself and
    // a little slack. The pause therefore ends somewhere between 0.08 s and 0.12 s.
    tree.run_for(0.04 + game::TreeHolder::SNAP_TIME + 0.02, FRAME);
    // The tree (664 x 264 at zoom 1) is wider than the view (500): it covers the view up to
    // 16 px from the edges; it is lower than the view: it stays 16 px inside.
    const engine::Rect2 box = holder->tree()->tree_rect();
    const engine::Vec2 left_top = holder->tree_position() + box.position;
    // Dragged left, the wide tree stops with its right edge 16 px inside the view, at 484. Dragged
    // up, the low tree stops with its top at 16.
    EXPECT_NEAR(left_top.x + box.size.x, 500.0f - game::TreeHolder::MARGIN, 0.5f);
    EXPECT_NEAR(left_top.y, game::TreeHolder::MARGIN, 0.5f);
    // The resting place is stored in the research service as well, like the zoom.
    EXPECT_EQ(research().position, holder->tree_position());
}

// Building the shape of a ring is work that depends on its size alone, so a change of state may
// recolour it but must not build it again.
TEST_F(TreeViewTest, RingsAreMadeOncePerSizeAndAreFullCircles) {
    show({"root"}, [](std::string_view) { return true; });
    game::TreeCircle* ring = node("a")->ring();
    const int builds = ring->geometry_builds();
    // Node a goes from available to learned here, which changes its look but not its size.
    holder->init_learned({"root", "a"}, [](std::string_view) { return false; });
    tree.run_for(0.2, FRAME);
    EXPECT_EQ(ring->geometry_builds(), builds);
    const auto& items = ring->draw_cache().items;
    ASSERT_EQ(items.size(), 2u);
    // One point more than there are segments, as the last point has to meet the first to close the
    // circle.
    EXPECT_EQ(items[0].data_count, static_cast<std::uint32_t>(game::TreeCircle::SEGMENTS + 1));
    EXPECT_FLOAT_EQ(items[0].width, game::TreeCircle::BIGGER);
    EXPECT_FLOAT_EQ(node("a")->outer_ring()->radius(), TreeNode::SIZE / 2.0f + 4.0f);
}

TEST_F(TreeViewTest, ALayoutNodeWithoutASlotIsSkippedAndAMissingIconGivesTheDefault) {
    // A copy, because other checks of this fixture use the well-formed layout.
    Json odd = layout;
    odd["nodes"].push_back("ghost");
    odd["previous"]["ghost"] = {"nowhere"};
    holder->set_boosts(research().tree(), &odd);
    holder->init_learned({}, [](std::string_view) { return true; });
    // The node is created in spite of having no slot, but it stays hidden, and a prerequisite that
    // is not in the tree is left out of its list instead of being kept as a null.
    ASSERT_NE(node("ghost"), nullptr);
    EXPECT_FALSE(node("ghost")->is_visible());
    EXPECT_TRUE(node("ghost")->previous_nodes.empty());
    EXPECT_NE(node("root")->icon(), 0u);  // the slot names no icon: the game's icon
}

// The research screen on the same tree, in the HUD's popup layer.
class ResearchPopTest : public TreeViewTest {
protected:
    // The popup is made inside its layer before the layer joins the scene. Moving the owner does
    // not move the object, so the pointer in pop stays valid once the canvas owns the layer. One
    // frame is then run so the new nodes can settle.
    ResearchPopTest() {
        auto owned = std::make_unique<game::PopupLayer>();
        pop = owned->make_child<game::ResearchPop>("Research");
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    void open() {
        pop->pop();
        tree.run_for(0.6, FRAME);
    }
    // Looks into the popup's own view. The holder and node() of the base fixture belong to a
    // separate view, which does not follow the popup.
    float view_alpha(std::string_view k) { return pop->view()->find_tree_node(k)->self_modulate().a; }
    std::string description() { return pop->node_info()->description()->plain_text(); }
    std::string title() { return pop->node_info()->title()->plain_text(); }

    game::ResearchPop* pop = nullptr;
};

// With nothing learned the popup selects the start node by itself, so the first purchase is one
// press away. Its price of 1 leaves 9 of the 10 paper. Once something is learned, opening selects
// no node and shows no info panel.
TEST_F(ResearchPopTest, AFreshSaveOpensOnTheStartNodeAndALearnedOneOpensOnNothing) {
    paper(10);
    open();
    ASSERT_NE(pop->current_node(), nullptr);
    EXPECT_EQ(pop->current_node()->name(), "currency_start");
    EXPECT_TRUE(pop->node_info()->is_visible());
    EXPECT_TRUE(pop->current_node()->chosen());
    EXPECT_FALSE(pop->node_info()->button()->disabled());
    pop->learn_pressed();
    EXPECT_TRUE(research().is_learned("currency_start"));
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 9.0);
    pop->hide_pop();
    tree.run_for(0.6, FRAME);
    open();
    EXPECT_FALSE(pop->node_info()->is_visible());
    for (TreeNode* n : pop->view()->tree()->nodes()) EXPECT_FALSE(n->chosen()) << n->name();
}

TEST_F(ResearchPopTest, AnInfiniteNodeShowsOneOneTwoThreeCountsAndItsPurchases) {
    // Marks the nodes as learned without paying, so the paper spent below is for "inf" alone.
    research().append_learned("root");
    research().append_learned("currency_start");
    paper(1000);
    open();
    // growth 0.5 a count: the amount before purchases 1 to 4 is 1, 1, 2 and 3 counts.
    for (const char* amount : {"0.50 ", "0.50 ", "1 ", "1.50 "}) {
        // Selected again in each round, so that the text read next describes the coming purchase
        // and not the one just made.
        pop->view()->show_default("inf");
        EXPECT_NE(description().find(std::string("Crit + ") + amount), std::string::npos) << description();
        pop->learn_pressed();
    }
    pop->view()->show_default("inf");
    EXPECT_NE(title().find("Lv.4"), std::string::npos) << title();
    // Price 1 times purchase number 5. The four before it cost 1 + 2 + 3 + 4 = 10 paper in the
    // same way, and the button remains because an infinite node is never finished.
    EXPECT_DOUBLE_EQ(pop->current_price(), 5.0);  // slot price x next purchase number
    EXPECT_TRUE(pop->node_info()->button()->is_visible());
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 1000.0 - (1 + 2 + 3 + 4));
}

// Paying in ruby goes through a question first: pressing learn just opens it, and ruby is spent
// only when its own button is pressed.
TEST_F(ResearchPopTest, ARubyNodeAsksFirstAndClosingTheQuestionSpendsNothing) {
    research().append_learned("root");
    research().append_learned("currency_start");
    svc().currencies.modify("ruby", 200, false, {}, false);
    open();
    pop->view()->show_default("ruby");
    pop->learn_pressed();
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(pop->confirm()->is_visible());
    // The tree must not be dragged or zoomed behind the open question, and closing it has to give
    // that back.
    EXPECT_FALSE(pop->view()->moveable);
    pop->confirm()->press_close();
    tree.run_for(0.5, FRAME);
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 200.0);
    EXPECT_FALSE(research().is_learned("ruby"));
    EXPECT_TRUE(pop->view()->moveable);

    // The node is still selected after the question was closed, so it can be asked again directly.
    pop->learn_pressed();
    tree.run_for(0.5, FRAME);
    pop->confirm()->button()->pressed.emit();
    tree.run_for(0.5, FRAME);
    // The slot price of 1 is not the whole cost: 90 more ruby are taken, which leaves 109 of 200.
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 200.0 - (1 + 90));
    EXPECT_TRUE(research().is_learned("ruby"));
}

TEST_F(ResearchPopTest, PaperGainedWhileOpenBrightensWhatBecameAffordable) {
    research().append_learned("root");
    research().append_learned("currency_start");
    open();
    tree.run_for(0.2, FRAME);
    EXPECT_FLOAT_EQ(view_alpha("a"), TreeNode::INACTIVE_ALPHA);
    // Exactly the price of a. The popup notices the new balance by itself; the test neither
    // reopens it nor selects a node.
    paper(5);
    tree.run_for(0.2, FRAME);
    EXPECT_FLOAT_EQ(view_alpha("a"), TreeNode::CAN_LEARN_ALPHA);
    EXPECT_FLOAT_EQ(view_alpha("both"), TreeNode::INACTIVE_ALPHA);  // a is not learned yet
    // Bought unaffordable: the refusal changes nothing.
    pop->view()->show_default("root");
    // Takes the paper away again, so that a has its prerequisite but cannot be paid for when learn
    // is pressed.
    paper(0);
    pop->view()->show_default("a");
    pop->learn_pressed();
    EXPECT_FALSE(research().is_learned("a"));
}

}  // namespace
