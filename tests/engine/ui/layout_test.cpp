#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/margin_container.hpp"
#include "engine/ui/panel_container.hpp"

using namespace engine;

namespace {

// A fixed-size block, so layouts are easy to reason about.
struct Block : Control {
    explicit Block(Vec2 min, std::uint8_t h = kSizeFill, std::uint8_t v = kSizeFill) {
        set_custom_minimum_size(min);
        set_h_size_flags(h);
        set_v_size_flags(v);
    }
};

struct UiFixture : ::testing::Test {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    Control* screen = nullptr;
    void SetUp() override {
        screen = tree.root()->make_child<Control>("Screen");
        screen->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    }
};

}  // namespace

// A screen made of a margin, a column and a row that expands: the same tree laid out at the design
// size and at a phone-like size, where the expanding parts take the difference and the rest stays.
TEST_F(UiFixture, NestedContainersFollowTheWindowSize) {
    auto* margin = screen->make_child<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margin_all(20);
    auto* column = margin->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 10);
    auto* header = column->make_child<Block>(Vec2{0, 40});
    auto* row = column->make_child<HBoxContainer>();
    row->set_v_size_flags(kSizeExpandFill);
    row->add_theme_constant_override("separation", 0);
    auto* side = row->make_child<Block>(Vec2{200, 0});
    auto* body = row->make_child<Block>(Vec2{0, 0}, kSizeExpandFill);
    auto* button = row->make_child<Block>(Vec2{100, 30}, kSizeFill, kSizeShrinkCenter);

    struct Case {
        Vec2 window;
        Rect2 header, row, body, button;
    };
    const Case cases[] = {
        {{1080, 576}, {0, 0, 1040, 40}, {0, 50, 1040, 486}, {200, 0, 740, 486}, {940, 228, 100, 30}},
        {{1600, 720}, {0, 0, 1560, 40}, {0, 50, 1560, 630}, {200, 0, 1260, 630}, {1460, 300, 100, 30}},
    };
    for (const Case& c : cases) {
        gui.set_window_size(c.window);
        EXPECT_EQ(screen->size(), c.window);
        EXPECT_EQ(header->rect(), c.header);
        EXPECT_EQ(row->rect(), c.row);
        EXPECT_EQ(body->rect(), c.body);
        EXPECT_EQ(side->rect(), (Rect2{0, 0, 200, c.row.size.y}));
        EXPECT_EQ(button->rect(), c.button);
        EXPECT_EQ(header->global_position(), (Vec2{20, 20}));
    }
}

TEST_F(UiFixture, MinimumSizesComeFromContent) {
    // The headless font: 0.6 of the size per character, lines 1.25 of the size.
    auto* panel = screen->make_child<PanelContainer>();
    StyleBox box = StyleBox::flat(colors::kBlack);
    box.content_margin = {5, 4, 5, 4};
    panel->add_theme_stylebox_override("panel", box);
    auto* column = panel->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 2);
    auto* title = column->make_child<Label>("Hello");  // 5 chars at 16: 48 x 20
    title->add_theme_constant_override("line_spacing", 0);
    auto* body = column->make_child<Label>("Two\nlines here");  // 10 chars, two lines: 96 x 40
    body->add_theme_constant_override("line_spacing", 0);
    gui.update_layout();
    panel->set_size({});  // a control outside containers grows by itself but never shrinks
    EXPECT_EQ(title->combined_minimum_size(), (Vec2{48, 20}));
    EXPECT_EQ(body->combined_minimum_size(), (Vec2{96, 40}));
    EXPECT_EQ(column->combined_minimum_size(), (Vec2{96, 62}));
    EXPECT_EQ(panel->combined_minimum_size(), (Vec2{106, 70}));
    EXPECT_EQ(panel->size(), (Vec2{106, 70}));

    // Longer text grows the panel through the whole chain.
    title->set_text("Hello, wide world");  // 17 chars: 163.2 -> 164
    gui.update_layout();
    EXPECT_EQ(panel->size(), (Vec2{174, 70}));

    // A hidden child takes no room.
    body->hide();
    gui.update_layout();
    EXPECT_EQ(column->combined_minimum_size(), (Vec2{164, 20}));
}

TEST_F(UiFixture, GridColumnsTakeTheirWidestChild) {
    auto* grid = screen->make_child<GridContainer>(3);
    grid->add_theme_constant_override("h_separation", 5);
    grid->add_theme_constant_override("v_separation", 5);
    const Vec2 sizes[] = {{10, 10}, {30, 10}, {10, 10}, {20, 40}, {10, 10}};
    std::vector<Control*> cells;
    for (Vec2 s : sizes) cells.push_back(grid->make_child<Block>(s));
    gui.update_layout();
    EXPECT_EQ(grid->combined_minimum_size(), (Vec2{20 + 30 + 10 + 10, 10 + 40 + 5}));
    EXPECT_EQ(cells[3]->rect(), (Rect2{0, 15, 20, 40}));
    EXPECT_EQ(cells[4]->rect(), (Rect2{25, 15, 30, 40}));
}

TEST_F(UiFixture, AnchorsCentreAndPivotScale) {
    auto* box = screen->make_child<Control>();
    box->set_size({100, 50});
    box->center_in_parent();
    EXPECT_EQ(box->position(), (Vec2{490, 263}));
    gui.set_window_size({800, 600});
    EXPECT_EQ(box->position(), (Vec2{350, 275}));
    // Scaling about the centre keeps the centre where it was.
    box->set_pivot_offset({50, 25});
    box->set_scale({2, 2});
    EXPECT_EQ(box->global_rect(), (Rect2{300, 250, 200, 100}));
}
