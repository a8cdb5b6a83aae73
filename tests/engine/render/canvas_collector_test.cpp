/*
 * Builds small scene trees, collects them into a draw list and checks the items' order, colour,
 * placement and clips. A tree, a collector and a list are shared by the helpers: nodes go in
 * through `add`, a collect pass fills the list, and `ids`, `item_of` or `script` read it back.
 * Changes to a node show up in the list only after the next collect, so tests that alter the tree
 * collect again before reading. Boxes carry their id in the drawn rect's x, which lets a plain
 * list of numbers stand for the drawing order.
 */
#include "engine/render/canvas_collector.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/scene/y_sort_node.hpp"

using namespace engine;

namespace {

// Draws one 1×1 rectangle whose x position is its id, so the list's order reads as ids.
struct Box : Node2D {
    explicit Box(int id, Vec2 at = {}) : Node2D("box" + std::to_string(id)), id(id) { set_position(at); }
    int id;
    // Counts calls of `draw`, so a test can tell a fresh drawing from one that was kept from an
    // earlier frame.
    int draws = 0;
    void draw() override {
        ++draws;
        // The rect stays in the node's own space and the node's position goes into the item's
        // transform, so moving a box never changes the id read back from the rect.
        draw_rect(Rect2{static_cast<float>(id), 0, 1, 1}, colors::kWhite);
    }
};

// GoogleTest builds a new fixture for each test, so no nodes, retained drawings or list items
// carry over from one test to the next.
struct CanvasCollectorTest : ::testing::Test {
    SceneTree tree;
    CanvasCollector collector;
    DrawList list;

    Node* scene() { return tree.root(); }
    template <class T, class... A>
    T* add(Node* parent, A&&... args) {
        return parent->make_child<T>(std::forward<A>(args)...);
    }
    // Collects first and then reads, so the answer fits the tree as it is now. Some tests call it
    // only for that collect and drop the result. The numbers make sense only while the list holds
    // nothing but boxes, as any other item would be read as an id too.
    std::vector<int> ids() {
        collector.collect(tree, list);
        std::vector<int> out;
        for (const auto& d : list.items) out.push_back(static_cast<int>(d.rect.position.x));
        return out;
    }
    // Looks in the list left by the latest collect and does not collect by itself. The reference
    // points into that list, so use it before collecting again.
    const DrawItem& item_of(int id) {
        for (const auto& d : list.items)
            if (static_cast<int>(d.rect.position.x) == id) return d;
        // This failure does not stop the test, so something must still be returned. The static
        // item outlives the call, which keeps the reference valid.
        ADD_FAILURE() << "no item " << id;
        static DrawItem none;
        return none;
    }
};

}  // namespace

TEST_F(CanvasCollectorTest, OrdersByLayerThenZThenTreeOrder) {
    auto* a = add<Box>(scene(), 1);
    add<Box>(a, 2);                      // child after parent
    auto* raised = add<Box>(scene(), 3);
    raised->set_z_index(1);              // above everything else on the world layer
    add<Box>(scene(), 4);
    auto* hud = add<CanvasLayer>(scene(), "hud");
    hud->set_layer(5);
    add<Box>(hud, 5);
    auto* back = add<CanvasLayer>(scene(), "back");
    back->set_layer(-1);
    auto* far = add<Box>(back, 6);
    far->set_z_index(100);  // z never lifts an item out of its layer

    // Layer -1 comes first with 6, despite its z of 100. The world layer follows with 1, 2, 4 at z
    // 0 and then 3 at z 1, and layer 5 ends with 5.
    EXPECT_EQ(ids(), (std::vector<int>{6, 1, 2, 4, 3, 5}));
    EXPECT_EQ(item_of(5).layer, 5);
    EXPECT_EQ(item_of(3).z, 1);
}

TEST_F(CanvasCollectorTest, ZIsRelativeToTheParentUnlessAbsolute) {
    auto* parent = add<Box>(scene(), 1);
    parent->set_z_index(3);
    auto* rel = add<Box>(parent, 2);
    rel->set_z_index(-1);
    auto* abs = add<Box>(parent, 3);
    abs->set_z_index(1);
    abs->set_z_as_relative(false);

    // The parent has z 3, the relative child 3 - 1 = 2, and the absolute child its own 1. Sorted
    // by z this is the exact reverse of the tree order, so neither order can pass for the other.
    EXPECT_EQ(ids(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(item_of(2).z, 2);
    EXPECT_EQ(item_of(3).z, 1);
    EXPECT_EQ(rel->absolute_z(), 2);
}

TEST_F(CanvasCollectorTest, ShowBehindParentDrawsTheChildSubtreeFirst) {
    auto* parent = add<Box>(scene(), 1);
    add<Box>(parent, 2);
    auto* behind = add<Box>(parent, 3);
    behind->set_show_behind_parent(true);
    add<Box>(behind, 4);  // its own children still follow it
    add<Box>(scene(), 5);

    // Item 3 moves ahead of its parent 1 and takes its child 4 along. Its sibling 2 still follows
    // the parent, and 5 keeps its place after the whole subtree.
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 1, 2, 5}));
}

TEST_F(CanvasCollectorTest, HiddenItemsAndLayersHideEverythingBelow) {
    auto* hidden = add<Box>(scene(), 1);
    // A plain node sits between the two boxes to show that hiding passes through nodes that draw
    // nothing themselves.
    auto* plain = add<Node>(hidden, "plain");
    auto* deep = add<Box>(plain, 2);
    auto* layer = add<CanvasLayer>(scene(), "layer");
    auto* on_layer = add<Box>(layer, 3);
    add<Box>(scene(), 4);

    hidden->hide();
    layer->set_visible(false);
    EXPECT_EQ(ids(), (std::vector<int>{4}));
    // The query agrees with what is drawn.
    EXPECT_FALSE(deep->is_visible_in_tree());
    EXPECT_FALSE(on_layer->is_visible_in_tree());

    hidden->show();
    layer->set_visible(true);
    // Both subtrees come back once shown again. Item 3 is last although it was added before 4,
    // because its layer is drawn after the world.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_TRUE(deep->is_visible_in_tree());
}

TEST_F(CanvasCollectorTest, ModulateChainsToChildrenAndSelfModulateStaysOwn) {
    auto* parent = add<Box>(scene(), 1);
    parent->set_modulate({0.5f, 1, 1, 1});
    parent->set_self_modulate({1, 0.5f, 1, 1});
    auto* child = add<Box>(parent, 2);
    child->set_modulate({1, 1, 0.5f, 0.5f});
    auto* plain = add<Node>(parent, "plain");
    add<Box>(plain, 3);  // a plain node starts the chain again

    ids();
    // The parent's own drawing takes both colours: (0.5, 1, 1) times (1, 0.5, 1) gives (0.5, 0.5,
    // 1).
    EXPECT_EQ(item_of(1).color, Color(0.5f, 0.5f, 1, 1));
    // Only the parent's modulate reaches the child: (0.5, 1, 1, 1) times (1, 1, 0.5, 0.5). Had the
    // self modulate leaked down, green would be 0.5 here.
    EXPECT_EQ(item_of(2).color, Color(0.5f, 1, 0.5f, 0.5f));
    EXPECT_EQ(item_of(3).color, colors::kWhite);
}

TEST_F(CanvasCollectorTest, PlacesDrawingWithGlobalAndLayerTransforms) {
    auto* parent = add<Box>(scene(), 1, Vec2{100, 50});
    parent->set_scale({2, 2});
    add<Box>(parent, 2, Vec2{10, 0});
    auto* plain = add<Node>(parent, "plain");
    add<Box>(plain, 3, Vec2{7, 7});
    auto* layer = add<CanvasLayer>(scene(), "hud");
    layer->set_offset({5, 6});
    layer->set_scale({3, 3});
    add<Box>(layer, 4, Vec2{1, 1});

    ids();
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120. One unit along x is
    // then 2 pixels wide, which puts the next point at 122.
    EXPECT_EQ(item_of(2).xform.xform(Vec2{0, 0}), Vec2(120, 50));
    EXPECT_EQ(item_of(2).xform.xform(Vec2{1, 0}), Vec2(122, 50));
    // The plain node breaks the transform chain, so the box lands at its own (7, 7), without the
    // position or scale of the box two levels up.
    EXPECT_EQ(item_of(3).xform.origin, Vec2(7, 7));
    // The layer scales first and then shifts: 3 * 1 + 5 = 8 and 3 * 1 + 6 = 9.
    EXPECT_EQ(item_of(4).xform.xform(Vec2{0, 0}), Vec2(8, 9));
}

TEST_F(CanvasCollectorTest, CurrentCameraMovesTheWorldButNotCanvasLayers) {
    auto* world = add<Box>(scene(), 1, Vec2{500, 300});
    auto* layer = add<CanvasLayer>(scene(), "hud");
    add<Box>(layer, 2, Vec2{10, 10});
    auto* other = add<Camera2D>(scene());
    other->make_current();
    auto* cam = add<Camera2D>(scene());
    cam->set_position({500, 300});
    cam->set_zoom({2, 2});
    // Making a second camera current takes the role away from the first, so there is one current
    // camera at a time.
    cam->make_current();
    EXPECT_FALSE(other->is_current());

    ids();
    EXPECT_EQ(collector.camera(), cam);
    // The camera's position shows at the centre of the 1080×576 view, twice as large.
    EXPECT_EQ(item_of(1).xform.xform(Vec2{0, 0}), Vec2(540, 288));
    EXPECT_EQ(item_of(1).xform.xform(Vec2{1, 0}), Vec2(542, 288));
    EXPECT_EQ(item_of(2).xform.origin, Vec2(10, 10));
    // The way back from view to world undoes both zoom and centring, so the middle of the view
    // gives the position the camera shares with the box.
    EXPECT_EQ(cam->view_to_world({540, 288}), world->position());

    other->make_current();
    ids();
    EXPECT_EQ(collector.camera(), other);
    // This camera stands at the origin with no zoom set, so the world is only shifted by half the
    // view, 540 and 288.
    EXPECT_EQ(item_of(1).xform.origin, Vec2(500 + 540, 300 + 288));
}

TEST_F(CanvasCollectorTest, ClipRectsComeOutInCanvasSpace) {
    // Draws in its own space, with the clip opened and closed around one rect, so the list should
    // hold a push, the rect and a pop in that order.
    struct Clipper : Node2D {
        void draw() override {
            draw_clip_begin(Rect2{0, 0, 10, 20});
            draw_rect(Rect2{0, 0, 1, 1}, colors::kWhite);
            draw_clip_end();
        }
    };
    auto* c = add<Clipper>(scene());
    c->set_position({100, 100});
    c->set_scale({2, 0.5f});
    collector.collect(tree, list);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].kind, DrawKind::ClipPush);
    // The node's scale turns 10×20 into 20×10 and its position moves the corner to (100, 100). As
    // the rect is already in canvas space, the item's transform must be identity, or the placement
    // would count twice.
    EXPECT_EQ(list.items[0].rect, Rect2(100, 100, 20, 10));
    EXPECT_EQ(list.items[0].xform, Transform2D{});
    EXPECT_EQ(list.items[2].kind, DrawKind::ClipPop);
}

TEST_F(CanvasCollectorTest, YSortDrawsChildrenAndTheirSubtreesByY) {
    auto* sorter = add<YSortNode>(scene(), "sorter");
    auto* low = add<Box>(sorter, 1, Vec2{0, 300});
    add<Box>(low, 2);  // follows its parent's place
    add<Box>(sorter, 3, Vec2{0, 100});
    add<Box>(sorter, 4, Vec2{0, 200});
    add<Box>(sorter, 5, Vec2{50, 200});  // equal y keeps tree order

    // The children's y values are 100, 200, 200 and 300. Items 4 and 5 tie and stay in the order
    // they were added, while 2 comes right after 1 because a subtree moves as a whole.
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 5, 1, 2}));
    low->set_position({0, 0});
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    sorter->set_y_sort_enabled(false);
    // With sorting on, y 900 would put this box last. The unchanged order below shows that tree
    // order rules again.
    low->set_position({0, 900});
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(CanvasCollectorTest, UnchangedFramesReuseTheRetainedDrawing) {
    auto* a = add<Box>(scene(), 1);
    auto* b = add<Box>(scene(), 2);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    const auto first = list.items.size();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.items.size(), first);
    EXPECT_EQ(a->draws, 1);
    // Only this node asks for a new drawing. After the next collect its count is 2, while the
    // untouched sibling stays at 1.
    b->queue_redraw();
    b->set_position({3, 0});
    ids();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    // The move shows in the transform, while the rect still holds id 2, which is how the item is
    // found here.
    EXPECT_EQ(item_of(2).xform.origin, Vec2(3, 0));
}

TEST_F(CanvasCollectorTest, TextAndPointDataAreRebasedIntoTheFrameList) {
    // Adds both points and text, so the two nodes' data must be joined in the frame list. The
    // label can be set after the node is added because it is read only when `draw` runs.
    struct Mixed : Node2D {
        std::string label;
        void draw() override {
            draw_polyline({{0, 0}, {1, 1}, {2, 0}}, colors::kWhite);
            draw_string(0, 16, {0, 0}, label, colors::kWhite);
        }
    };
    auto* m1 = add<Mixed>(scene());
    m1->label = "first";
    auto* m2 = add<Mixed>(scene());
    m2->label = "second";
    m2->set_z_index(-1);
    collector.collect(tree, list);
    // Each node gives a polyline and then a string. The second node has the lower z, so its pair
    // is at 0 and 1 and the first node's pair at 2 and 3. Each text must still be found from its
    // own item after that reordering.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.text_of(list.items[1]), "second");
    EXPECT_EQ(list.text_of(list.items[3]), "first");
    EXPECT_EQ(list.points_of(list.items[2])[1], Vec2(1, 1));
    EXPECT_EQ(list.items[2].data_count, 3u);
}

// --- Subtree clips --------------------------------------------------------------------------

namespace {

// The list as kinds and ids, clips as "push x,y,w,h" and "pop".
std::vector<std::string> script(const DrawList& list) {
    std::vector<std::string> out;
    for (const auto& d : list.items) {
        if (d.kind == DrawKind::ClipPush) {
            // A clip's rect is read as canvas coordinates and cut to whole numbers. For boxes the
            // same field holds the id, which is why the two kinds are written out differently.
            const Rect2& r = d.rect;
            out.push_back("push " + std::to_string(static_cast<int>(r.position.x)) + "," +
                          std::to_string(static_cast<int>(r.position.y)) + "," + std::to_string(static_cast<int>(r.size.x)) +
                          "," + std::to_string(static_cast<int>(r.size.y)));
        } else if (d.kind == DrawKind::ClipPop) {
            out.push_back("pop");
        } else {
            out.push_back(std::to_string(static_cast<int>(d.rect.position.x)));
        }
    }
    return out;
}

using Script = std::vector<std::string>;

}  // namespace

TEST_F(CanvasCollectorTest, SubtreeClipWrapsTheItemAndEverythingBelowIt) {
    auto* window = add<Box>(scene(), 1, Vec2{100, 100});
    window->set_scale({2, 2});
    set_subtree_clip(*window, Rect2{0, 0, 50, 20});
    auto* child = add<Box>(window, 2);
    add<Box>(child, 3);
    add<Box>(scene(), 4);
    collector.collect(tree, list);
    // One pair around the run, in screen pixels.
    EXPECT_EQ(script(list), (Script{"push 100,100,100,40", "1", "2", "3", "pop", "4"}));

    // An empty optional takes the clip away, so the next collect gives the same items with no pair
    // around them.
    set_subtree_clip(*window, std::nullopt);
    collector.collect(tree, list);
    EXPECT_EQ(script(list), (Script{"1", "2", "3", "4"}));
}

TEST_F(CanvasCollectorTest, NestedClipsIntersectAndChildrenOnAnotherZKeepTheirClip) {
    auto* outer = add<Box>(scene(), 1);
    set_subtree_clip(*outer, Rect2{0, 0, 100, 100});
    auto* inner = add<Box>(outer, 2, Vec2{50, 50});
    set_subtree_clip(*inner, Rect2{0, 0, 100, 100});
    add<Box>(inner, 3);
    auto* raised = add<Box>(outer, 4);
    raised->set_z_index(3);  // drawn after the unclipped sibling below, still inside the outer clip
    add<Box>(scene(), 5);
    collector.collect(tree, list);
    // The inner clip reaches from 50 to 150 and the outer one ends at 100, leaving a 50×50 square.
    // It is pushed already intersected, after the outer clip is popped, so pairs follow one
    // another and do not nest. Item 4 has z 3 and comes after 5, so the outer clip has to be
    // opened a second time for it.
    EXPECT_EQ(script(list), (Script{"push 0,0,100,100", "1", "pop", "push 50,50,50,50", "2", "3", "pop", "5",
                                    "push 0,0,100,100", "4", "pop"}));
}

TEST_F(CanvasCollectorTest, DrawingOutsideItsClipIsLeftOut) {
    auto* window = add<Box>(scene(), 1);
    set_subtree_clip(*window, Rect2{0, 0, 30, 30});
    add<Box>(window, 2, Vec2{0, 10});  // inside
    add<Box>(window, 3, Vec2{0, 40});  // below the window
    auto* hidden = add<Box>(window, 4, Vec2{0, 100});
    set_subtree_clip(*hidden, Rect2{0, 0, 10, 10});  // its clip misses the window: nothing of it shows
    add<Box>(hidden, 5);
    collector.collect(tree, list);
    // Box 3 starts at y 40, past the window's end at 30, and is dropped. The clip of box 4 starts
    // at y 100 and shares nothing with the window, so box 4 and its child vanish without leaving
    // an empty push and pop behind.
    EXPECT_EQ(script(list), (Script{"push 0,0,30,30", "1", "2", "pop"}));
}

TEST_F(CanvasCollectorTest, ClipsOfTheWorldMoveWithTheCamera) {
    auto* window = add<Box>(scene(), 1, Vec2{600, 300});
    set_subtree_clip(*window, Rect2{0, 0, 40, 40});
    auto* cam = add<Camera2D>(scene());
    cam->set_position({640, 288});  // 100 px right of the default view
    cam->make_current();
    collector.collect(tree, list);
    // The camera centres x 640 on view x 540, which shifts the world 100 px left, so the clip's
    // corner goes from 600 to 500. Clip and drawing must shift together.
    EXPECT_EQ(script(list), (Script{"push 500,300,40,40", "1", "pop"}));
    EXPECT_EQ(screen_transform(*window).origin, Vec2(500, 300));
}

TEST_F(CanvasCollectorTest, AClipDoesNotOutliveTheItemsIdentity) {
    auto* window = add<Box>(scene(), 1);
    set_subtree_clip(*window, Rect2{0, 0, 30, 30});
    ASSERT_TRUE(subtree_clip(*window));
    // The node stays at the same address with a new identity, so the clip must hang on the
    // identity. Otherwise a reused node would inherit the clip of its former use.
    window->renew_identity();  // a pooled node handed out again
    EXPECT_FALSE(subtree_clip(*window));
    collector.collect(tree, list);
    EXPECT_EQ(script(list), (Script{"1"}));
}
