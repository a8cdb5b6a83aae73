/*
 * Checks how a sprite sheet is cut into cells, first on the icon alone and then through the view
 * that draws it. The icon tests set grid, frame, margin and offset and read back the region; the
 * view tests hang a view in a scene tree, hand it the shared icon and watch its texture and region
 * follow the icon's signal. Animation is driven by stepping the tree by hand, so the tests decide
 * how much time passes. Reading the captured error log also empties it, so the place of each read
 * decides which errors it sees.
 */
#include "game/core/cut_icon.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/resources/texture_table.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "engine/io/error_capture.hpp"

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

// Frames run along a row before moving down. Frame 5 of a 4 x 2 grid on 64 x 32 has cells of 16 x
// 16, column 5 % 4 = 1 and row 5 / 4 = 1, so the cut starts at 16, 16. The margin comes off both
// sides: 2 moves x to 18 and leaves 16 - 4 = 12 of width. The offset then moves the rectangle
// without resizing it.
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
        // A new icon for each row keeps the margin or offset of one case out of the next.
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
    ErrorCapture capture;  // each clamped value is reported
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
    // Columns, rows, frame, origin, margin, offset and tint make seven; an assignment that had to
    // be clamped still counts as one cut.
    EXPECT_EQ(cuts, 7);
    icon.animated = true;  // not a cut field
    EXPECT_EQ(cuts, 7);
    EXPECT_NE(capture.take().find("icon with 0 columns; 1 is used"), std::string::npos);
}

namespace {

// A view of a 4 x 2 sheet of 64 x 32 pixels (texture id 3), with the log watched.
struct ViewFixture : ::testing::Test {
    // Declared before the tree, so it is destroyed after it and still captures what teardown may
    // log.
    game::fakes::LogCapture log;
    engine::SceneTree tree;
    std::shared_ptr<CutIcon> icon = std::make_shared<CutIcon>();
    game::CutTextureRect* view = tree.root()->make_child<game::CutTextureRect>();

    ViewFixture() {
        icon->set_origin(3, {64, 32});
        icon->set_hframes(4);
        icon->set_vframes(2);
    }
    // Returns ticks + 1 frames, because the first entry is what the view shows before any time has
    // passed.
    std::vector<int> frames_over(int ticks, double step) {
        std::vector<int> shown{view->current_frame()};
        for (int i = 0; i < ticks; ++i) {
            tree.step(step);
            shown.push_back(view->current_frame());
        }
        return shown;
    }
};

}  // namespace

TEST_F(ViewFixture, CutsTheIconAndRecutsOnItsSignal) {
    struct Case {
        const char* name;
        int frame;
        Vec2 margin, offset;
        bool shows;
        Rect2 expected;
    };
    const Case cases[] = {
        {"frame 5", 5, {}, {}, true, {16, 16, 16, 16}},
        {"beyond the sheet: the last frame", 40, {}, {}, true, {48, 16, 16, 16}},
        {"margin and offset", 5, {2, 1}, {3, -4}, true, {21, 13, 12, 14}},
        {"offset partly off the sheet: clamped to it", 7, {}, {8, 0}, true, {56, 16, 8, 16}},
        {"margin of half a cell: nothing", 5, {8, 2}, {}, false, {}},
        {"offset off the sheet: nothing", 0, {}, {-40, 0}, false, {}},
    };
    // The three assignments below are cut one by one, so an error from an intermediate combination
    // would reach the log too. Frame 7 with offset 8 starts at 48 + 8 = 56 and would end at 72, so
    // it is clipped to 8 of width at the sheet's edge of 64.
    view->set_cut_icon(icon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        icon->set_margin(c.margin);
        icon->set_offset(c.offset);
        icon->set_frame(c.frame);  // each assignment re-cuts the view
        if (c.shows) {
            EXPECT_EQ(view->texture(), 3u);
            expect_rect(view->shown_region(), c.expected.position.x, c.expected.position.y, c.expected.size.x,
                        c.expected.size.y);
            EXPECT_TRUE(log.errors().empty());
        } else {
            EXPECT_EQ(view->texture(), 0u);
            EXPECT_FALSE(log.errors().empty());
        }
    }
    icon->set_margin({});
    icon->set_offset({});
    icon->set_tint({0, 1, 0, 1});
    EXPECT_EQ(view->tint(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(view->combined_minimum_size(), (Vec2{16, 16}));
    // While the margin was being reset, the offset of -40 from the last row was still in force and
    // could log again; this read discards that.
    log.errors();

    // A plain picture shows whole and no longer follows the icon.
    view->set_picture(9);
    icon->set_frame(1);
    EXPECT_EQ(view->texture(), 9u);
    expect_rect(view->shown_region(), 0, 0, 0, 0);  // the whole texture
}

TEST_F(ViewFixture, ShowCutReadsADescriptionAndRefusesAnEmptyGrid) {
    const engine::TextureId sheet = engine::textures().add_generated("cut_test/sheet", 64, 32);
    view->show_cut({{"res", sheet}, {"h", 4}, {"v", 2}, {"f", 6}, {"margin", {1, 1}}});
    EXPECT_EQ(view->current_frame(), 6);
    // Frame 6 is column 2, row 1, so its cell starts at 32, 16; the margin of 1 moves it to 33, 17
    // and takes 2 off each size.
    expect_rect(view->shown_region(), 33, 17, 14, 14);
    view->show_cut({{"res", sheet}, {"h", 0}, {"v", 2}});
    EXPECT_EQ(view->texture(), 0u);
    EXPECT_EQ(log.errors().size(), 1u);
    icon->set_hframes(0);  // the icon itself keeps at least one column, and says so
    EXPECT_EQ(icon->hframes(), 1);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(ViewFixture, TheRangeLoopsWithoutShowingItsEndAndTheExtraRangePlaysOnce) {
    icon->set_frame(5);
    icon->animated = true;
    icon->fps = 4.0;
    icon->start = 1;
    icon->end = 4;
    icon->start2 = 6;
    icon->end2 = 8;
    view->set_animated(true);
    view->set_cut_icon(icon);
    int ends = 0;
    view->end.connect([&] { ++ends; });
    // The end is exclusive: 1 to 4 shows 1, 2, 3. At 4 frames a second each tick of 0.25 s
    // advances by one, so seven ticks wrap on the third and the sixth, which gives the two end
    // signals. The icon's own frame 5 plays no part.
    EXPECT_EQ(frames_over(7, 0.25), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(ends, 2);

    view->play_extra();  // not clickable: nothing
    EXPECT_FALSE(view->in_extra());
    view->clickable = true;
    view->play_extra();
    EXPECT_TRUE(view->in_extra());
    EXPECT_EQ(frames_over(3, 0.25), (std::vector<int>{6, 7, 1, 2}));  // once, then the loop again
    EXPECT_EQ(ends, 3);

    view->play_extra();
    view->play_extra(false);  // stops the extra play at once
    // Cancelling goes back to the start of the loop, not to the frame where the extra play broke
    // in.
    EXPECT_EQ(view->current_frame(), 1);
    view->animation_paused(true);
    EXPECT_EQ(frames_over(2, 0.25), (std::vector<int>{1, 1, 1}));
    view->animation_paused(false);
    view->hide();  // ticks are skipped while not shown
    EXPECT_EQ(frames_over(1, 0.25), (std::vector<int>{1, 1}));
    view->show();

    view->set_animated(false);
    tree.step(0.25);
    EXPECT_FALSE(view->timer_running());
}

TEST_F(ViewFixture, ARateOfZeroStandsStillWithALoggedError) {
    icon->set_frame(2);
    icon->animated = true;
    icon->start = 0;
    icon->end = 4;
    icon->fps = 0.0;
    view->set_animated(true);
    view->set_cut_icon(icon);
    EXPECT_EQ(log.errors().size(), 1u);
    tree.step(1.0);
    EXPECT_FALSE(view->timer_running());
    // The view keeps the icon's own frame 2; it does not jump to the range's start at 0.
    EXPECT_EQ(view->current_frame(), 2);
}
