#include "game/core/cut_icon.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "game/core/cut_texture_rect.hpp"

using engine::Rect2;
using engine::Vec2;
using game::CutIcon;

namespace {

void expect_rect(const Rect2& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.position.x, x);
    EXPECT_FLOAT_EQ(r.position.y, y);
    EXPECT_FLOAT_EQ(r.size.x, w);
    EXPECT_FLOAT_EQ(r.size.y, h);
}

}  // namespace

TEST(CutIcon, CutsTheCellOfTheFrame) {
    struct Case {
        const char* name;
        Vec2 sheet;
        int h, v, frame;
        Vec2 margin, offset;
        Rect2 expected;
    };
    const Case cases[] = {
        {"4x2 on 64x32, frame 5", {64, 32}, 4, 2, 5, {}, {}, {16, 16, 16, 16}},
        {"frame 9 is clamped to 7", {64, 32}, 4, 2, 9, {}, {}, {48, 16, 16, 16}},
        {"margin cuts each side", {64, 32}, 4, 2, 5, {2, 1}, {}, {18, 17, 12, 14}},
        {"offset shifts the cut", {64, 32}, 4, 2, 5, {2, 1}, {3, -4}, {21, 13, 12, 14}},
        {"1x1 shows the whole sheet", {50, 30}, 1, 1, 3, {5, 5}, {}, {0, 0, 50, 30}},
        {"cells are whole pixels", {65, 33}, 4, 2, 1, {}, {}, {16, 0, 16, 16}},
        {"a zero-size sheet cuts nothing", {0, 0}, 4, 2, 5, {}, {}, {0, 0, 0, 0}},
        {"a margin wider than the cell leaves no size", {64, 32}, 4, 2, 0, {10, 10}, {}, {10, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutIcon icon;
        icon.set_origin(7, c.sheet);
        icon.set_hframes(c.h);
        icon.set_vframes(c.v);
        icon.set_frame(c.frame);
        icon.set_margin(c.margin);
        icon.set_offset(c.offset);
        const Rect2 r = icon.region();
        expect_rect(r, c.expected.position.x, c.expected.position.y, c.expected.size.x, c.expected.size.y);
    }
}

TEST(CutIcon, FieldsStayInTheirRangesAndEveryAssignmentCuts) {
    CutIcon icon;
    int cuts = 0;
    icon.cut_signal.connect([&] { ++cuts; });
    icon.set_hframes(0);
    icon.set_vframes(5000);
    icon.set_frame(-3);
    EXPECT_EQ(icon.hframes(), 1);
    EXPECT_EQ(icon.vframes(), CutIcon::MAX_FRAMES);
    EXPECT_EQ(icon.frame(), 0);
    icon.set_origin(1, {-5, 10});
    EXPECT_EQ(icon.origin_size(), (Vec2{0, 10}));
    icon.set_margin({1, 1});
    icon.set_offset({1, 1});
    icon.set_tint({1, 0, 0, 1});
    EXPECT_EQ(cuts, 7);
    icon.animated = true;  // not a cut field
    EXPECT_EQ(cuts, 7);
}

TEST(CutTextureRect, FollowsTheIconAndLoopsItsAnimation) {
    engine::SceneTree tree;
    auto icon = std::make_shared<CutIcon>();
    icon->set_origin(3, {64, 32});
    icon->set_hframes(4);
    icon->set_vframes(2);
    auto* view = tree.root()->make_child<game::CutTextureRect>();
    view->set_icon(icon);
    icon->set_frame(5);  // re-cut on the icon's signal
    expect_rect(view->shown_region(), 16, 16, 16, 16);
    icon->set_tint({0, 1, 0, 1});
    EXPECT_EQ(view->tint(), (engine::Color{0, 1, 0, 1}));

    icon->animated = true;
    icon->fps = 4.0;
    icon->start = 1;
    icon->end = 4;
    view->set_allow_animation(true);
    int loops = 0;
    view->loop_finished.connect([&] { ++loops; });
    std::vector<int> shown{view->shown_frame()};
    for (int i = 0; i < 7; ++i) {
        tree.step(0.25);
        shown.push_back(view->shown_frame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(loops, 2);

    icon->start2 = 6;
    icon->end2 = 8;
    view->play_extra();
    shown = {view->shown_frame()};
    for (int i = 0; i < 3; ++i) {
        tree.step(0.25);
        shown.push_back(view->shown_frame());
    }
    EXPECT_EQ(shown, (std::vector<int>{6, 7, 1, 2}));  // once, then the loop resumes

    view->set_allow_animation(false);
    tree.step(0.25);
    EXPECT_EQ(view->shown_frame(), 5);  // still: the icon's own frame
}

TEST(CutTextureRect, EmptyRangesAndZeroFpsStayStill) {
    engine::SceneTree tree;
    auto icon = std::make_shared<CutIcon>();
    icon->set_origin(3, {64, 32});
    icon->set_hframes(4);
    icon->set_frame(2);
    icon->animated = true;
    icon->start = 3;
    icon->end = 3;
    auto* view = tree.root()->make_child<game::CutTextureRect>();
    view->set_icon(icon);
    tree.step(1.0);
    EXPECT_EQ(view->shown_frame(), 2);
    icon->end = 4;
    icon->fps = 0.0;
    view->set_icon(icon);
    tree.step(1.0);
    EXPECT_EQ(view->shown_frame(), 2);
    view->set_texture(9, {20, 10});  // a plain picture, shown whole
    expect_rect(view->shown_region(), 0, 0, 20, 10);
}
