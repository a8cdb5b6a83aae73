#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/scroll_container.hpp"

using namespace engine;

namespace {

// A sprite (not a control) inside a list row: a 30×30 picture at the row's origin.
struct Sprite : Node2D {
    Sprite() : Node2D("sprite") {}
    void draw() override { draw_rect(Rect2{0, 0, 30, 30}, colors::kWhite); }
};

// A scroll list of 12 rows, 40 px each, shown 100 px high at (100, 100); every row holds a button
// and a sprite.
struct ScrollListFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    ScrollContainer* scroll = nullptr;
    std::vector<Sprite*> sprites;
    std::vector<Button*> buttons;
    CanvasCollector collector;
    DrawList list;

    void SetUp() override {
        scroll = tree.root()->make_child<ScrollContainer>();
        scroll->set_rect({100, 100, 200, 100});
        auto* rows = scroll->make_child<VBoxContainer>();
        rows->set_h_size_flags(kSizeExpandFill);
        rows->add_theme_constant_override("separation", 0);
        for (int i = 0; i < 12; ++i) {
            auto* row = rows->make_child<Control>("row" + std::to_string(i));
            row->set_custom_minimum_size({150, 40});
            auto* b = row->make_child<Button>("OK");
            b->set_rect({40, 0, 100, 40});
            buttons.push_back(b);
            sprites.push_back(row->make_child<Sprite>());
        }
        gui.update_layout();
    }
    void collect() { collector.collect(tree, list); }
    // The screen rectangle of every sprite picture in the frame, in drawing order.
    std::vector<float> sprite_tops() const {
        std::vector<float> tops;
        for (const auto& d : list.items)
            if (d.kind == DrawKind::Rect && d.rect.size == Vec2{30, 30}) tops.push_back(d.xform.xform(d.rect.position).y);
        return tops;
    }
};

}  // namespace

TEST_F(ScrollListFixture, ControlsAndSpritesOfTheListDrawInsideOneClip) {
    collect();
    ASSERT_FALSE(list.items.empty());
    int depth = 0;
    bool inside_seen = false;
    for (const auto& d : list.items) {
        if (d.kind == DrawKind::ClipPush) {
            if (depth == 0) {
                EXPECT_EQ(d.rect, Rect2(100, 100, 200, 100));
            }
            ++depth;
        } else if (d.kind == DrawKind::ClipPop) {
            --depth;
        } else {
            EXPECT_GT(depth, 0) << "drawn outside the list's clip";
            inside_seen = true;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(inside_seen);
    // Rows 0..2 show (row 2 partly); the rows below are left out of the frame.
    EXPECT_EQ(sprite_tops(), (std::vector<float>{100, 140, 180}));
}

TEST_F(ScrollListFixture, ScrollingMovesTheRowsWithoutRedrawingThem) {
    collect();
    scroll->scroll_to({0, 130});
    gui.update_layout();
    for (Sprite* s : sprites) EXPECT_FALSE(s->needs_redraw());
    for (Button* b : buttons) EXPECT_FALSE(b->needs_redraw());
    collect();
    // Row 3 (top 120 in the content) now starts 10 px above the window and is cut, not dropped.
    EXPECT_EQ(sprite_tops(), (std::vector<float>{90, 130, 170}));
}

TEST_F(ScrollListFixture, ClickingACutOffPartOfARowReachesNothingInTheList) {
    int clicks = 0;
    for (Button* b : buttons) b->pressed.connect([&] { ++clicks; });
    // Row 3 would be at y 220 .. 260, below the window.
    MouseButtonEvent down{};
    down.button = MouseButton::Left;
    down.position = {200, 230};
    down.pressed = true;
    gui.input({down});
    down.pressed = false;
    gui.input({down});
    EXPECT_EQ(clicks, 0);
    down.position = {200, 120};
    down.pressed = true;
    gui.input({down});
    down.pressed = false;
    gui.input({down});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollListFixture, AListThatStopsClippingDrawsEveryRow) {
    scroll->set_clip_contents(false);
    collect();
    for (const auto& d : list.items) EXPECT_NE(d.kind, DrawKind::ClipPush);
    EXPECT_EQ(sprite_tops().size(), 12u);
}
