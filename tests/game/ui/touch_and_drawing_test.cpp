/*
 * Sends pointer events through the Gui, or reads a node's draw cache, to check a touch-driven
 * list, a ring gauge, bursts of lines, a trail and a clipping container. The scroll tests share a
 * fixture whose list stands away from the screen's corner, so screen and content positions differ.
 * Where a node changes over time, the tree is stepped by hand and the result is compared with
 * figures worked out from the sizes and speeds given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "game/ui/circle.hpp"
#include "game/ui/clip_input.hpp"
#include "game/ui/out_spread_lines.hpp"
#include "game/ui/touch_scroll_container.hpp"
#include "game/ui/tracker.hpp"
#include "tests/fakes/services_fixture.hpp"

using namespace game;
using engine::Vec2;

namespace {

// A 200 x 200 list over content 1000 px tall, at (50, 50) on the screen.
struct TouchScrollTest : fakes::ServicesTest {
    engine::Gui& gui = engine::Gui::of(tree);
    TouchScrollContainer* list = nullptr;
    engine::Control* content = nullptr;

    TouchScrollTest() {
        list = tree.root()->make_child<TouchScrollContainer>();
        list->set_rect({{50, 50}, {200, 200}});
        content = list->make_child<engine::Control>("Content");
        // A 200 px view over 1000 px of content leaves 800 px to scroll.
        content->set_custom_minimum_size({200, 1000});
        end_frame();
    }
    void press(Vec2 p) { gui.input({engine::TouchEvent{0, p, true}}); }
    void release(Vec2 p) { gui.input({engine::TouchEvent{0, p, false}}); }
    // The list moves against the finger: a negative rel.y raises the scroll offset.
    void drag(Vec2 p, Vec2 rel) { gui.input({engine::DragEvent{0, p, rel}}); }
    float y() const { return list->scroll().y; }
};

}  // namespace

TEST_F(TouchScrollTest, ATapIsNoScrollButSixDragEventsAre) {
    press({100, 100});
    release({100, 100});
    EXPECT_FALSE(list->scrolled());
    press({100, 200});
    // Five events move the list by 50 px and still do not count as a scroll. The sixth adds a
    // single pixel and does, so it is the number of events that decides, not the distance.
    for (int i = 0; i < 5; ++i) drag({100, 200.0f - 10 * i}, {0, -10});
    EXPECT_FALSE(list->scrolled());
    drag({100, 140}, {0, -1});
    EXPECT_TRUE(list->scrolled());
    EXPECT_FLOAT_EQ(y(), 51.0f);
    // A new press starts the count again, or a later tap would pass for a scroll.
    press({100, 100});
    EXPECT_EQ(list->event_count, 0);
}

TEST_F(TouchScrollTest, AnUpwardFlickGlidesByHalfItsSpeedDecaying) {
    press({100, 200});
    drag({100, 190}, {0, -10});
    drag({100, 150}, {0, -40});
    const float start = y();
    release({100, 150});
    EXPECT_TRUE(list->gliding());
    std::vector<float> moved;
    float before = start;
    for (int i = 0; i < 3; ++i) {
        // The last drag was 40 px, so the glide starts at 20 px a step and keeps 95% each time:
        // 20, 19, 18.05.
        tree.step(0.02);
        moved.push_back(y() - before);
        before = y();
    }
    EXPECT_NEAR(moved[0], 20.0f, 1e-3f);
    EXPECT_NEAR(moved[1], 19.0f, 1e-3f);
    EXPECT_NEAR(moved[2], 18.05f, 1e-3f);
    // The glide adds up to about 371 px. With the 50 px dragged before it, that stays well below
    // the 800 px limit, so the end of the content does not cut it short.
    tree.run_for(3.0);
    EXPECT_FALSE(list->gliding());
    // The glide stops once the speed drops below 3 px: 40 x 0.95^n < 3 after 51 steps.
    EXPECT_NEAR(y() - start, 20.0f * (1.0f - std::pow(0.95f, 51.0f)) / 0.05f, 0.5f);

    press({100, 200});
    // The last movement is 2 px, below the 3 px at which a glide ends, so none begins.
    drag({100, 198}, {-2, -2});  // a slow end: no glide
    release({100, 198});
    EXPECT_FALSE(list->gliding());
}

TEST_F(TouchScrollTest, ADragFromOutsideDoesNotScroll) {
    // The press lands outside the list, which spans 50 to 250 both ways. The drags that follow are
    // inside it but must not take hold.
    press({400, 400});
    drag({120, 120}, {0, -30});
    drag({120, 90}, {0, -30});
    release({120, 90});
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_FALSE(list->gliding());
}

TEST_F(TouchScrollTest, ADragOverAButtonScrollsInsteadOfPressingIt) {
    auto* button = content->make_child<engine::Button>("ITEM");
    button->set_rect({{0, 0}, {200, 100}});
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    end_frame();
    press({100, 100});
    // The button covers 50 to 150 down the screen and moves up 20 px with the content, to 30 to
    // 130. The release at 80 is therefore still over it, and only the drag keeps it from counting
    // as a press.
    drag({100, 80}, {0, -20});
    release({100, 80});
    EXPECT_EQ(pressed, 0);
    EXPECT_FLOAT_EQ(y(), 20.0f);
}

TEST_F(TouchScrollTest, RebuildingKeepsTheRelativePosition) {
    list->set_v_scroll(400);
    // The change of size is passed in as a callback, so the position can be recorded before it and
    // restored after it.
    list->record_and_restore_position([&] { content->set_custom_minimum_size({200, 2000}); });
    end_frame();
    // The restored offset is read after further frames, once the content has its new height.
    tree.step(1.0 / 60);
    tree.step(1.0 / 60);
    // (400 + 200^2 / 1000) / 1000 = 0.44 of the content; then 0.44 x 2000 - 200^2 / 2000.
    EXPECT_NEAR(y(), 860.0f, 0.5f);
}

TEST(Circle, DrawsOutlineUnderAndTheArcFromTwelveOClock) {
    // The circle is in no tree here: its draw cache can be read without one.
    Circle circle;
    circle.set_r(32);
    circle.set_inner_r(10);
    // Gathers the polylines in drawing order: outline, ring, then the value's arc. The items are
    // copied, so they stay readable after a redraw.
    auto polylines = [&] {
        std::vector<engine::DrawItem> lines;
        for (const engine::DrawItem& d : circle.draw_cache().items)
            if (d.kind == engine::DrawKind::Polyline) lines.push_back(d);
        return lines;
    };
    auto lines = polylines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].width, 26.0f);  // ring width 22 + 4 of outline
    EXPECT_FLOAT_EQ(lines[1].width, 22.0f);
    EXPECT_EQ(lines[2].data_count, static_cast<std::uint32_t>(Circle::ROUND));
    const engine::DrawList& list = circle.draw_cache();
    const Vec2 first = list.points_of(lines[2])[0];
    const Vec2 last = list.points_of(lines[2])[lines[2].data_count - 1];
    EXPECT_NEAR(first.x, 0.0f, 1e-3f);
    // With radii 32 and 10 the ring is 22 wide, so its centre line lies at 32 - 11 = 21; y points
    // down, which puts twelve o'clock at -21.
    EXPECT_NEAR(first.y, -21.0f, 1e-3f);  // the centre line at r - width / 2
    EXPECT_NEAR(last.x, 0.0f, 1e-3f);     // a full turn closes at twelve o'clock
    EXPECT_NEAR(last.y, -21.0f, 1e-3f);

    circle.set_value(0.25);
    lines = polylines();
    EXPECT_EQ(lines[2].data_count, 900u);
    EXPECT_NEAR(circle.draw_cache().points_of(lines[2])[899].x, 21.0f, 1e-3f);  // three o'clock
    circle.set_value(0.001);
    // A quarter gives 900 points, so a thousandth would come to about four; a small value above
    // zero still gets ten.
    EXPECT_EQ(polylines()[2].data_count, 10u);
    // Zero drops the arc altogether, leaving the outline and the ring.
    circle.set_value(0.0);
    EXPECT_EQ(polylines().size(), 2u);
    circle.outline = false;
    // outline is a plain field, so the redraw has to be asked for; set_value() above needed no
    // such call.
    circle.queue_redraw();
    EXPECT_EQ(polylines().size(), 1u);
}

TEST(OutSpreadLines, OneTriangleASectorRedrawnAndHiddenAfterItsDuration) {
    engine::SceneTree tree;
    auto* lines = tree.root()->make_child<OutSpreadLines>();
    lines->set_amount(60);
    EXPECT_FALSE(lines->is_visible());
    lines->show_lines();
    const engine::DrawList& list = lines->draw_cache();
    ASSERT_EQ(list.items.size(), 60u);
    // Sixty lines share the full turn, 6 degrees each, and triangle i must have its inner tip
    // within sector i.
    const double sector = 2.0 * 3.14159265358979 / 60;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const Vec2* p = list.points_of(list.items[i]);
        EXPECT_NEAR(p[0].length(), OutSpreadLines::FAR, 0.5f);
        const float near = p[2].length();
        EXPECT_GE(near, OutSpreadLines::NEAR_MIN);
        EXPECT_LE(near, OutSpreadLines::NEAR_MAX);
        // atan2 gives angles from -pi to pi; negative ones are moved up a full turn so that they
        // line up with sectors counted from zero.
        double a = std::atan2(p[2].y, p[2].x);
        if (a < 0) a += 2.0 * 3.14159265358979;
        EXPECT_GE(a, sector * static_cast<double>(i) - 1e-4) << i;
        EXPECT_LE(a, sector * static_cast<double>(i + 1) + 1e-4) << i;
    }
    // Copied by value, because the redraw replaces the points the list refers to.
    const Vec2 before = list.points_of(list.items[0])[2];
    tree.run_for(0.25);
    EXPECT_NE(lines->draw_cache().points_of(lines->draw_cache().items[0])[2], before);  // drawn anew
    tree.run_for(1.5);
    // Shown again 1.75 s after the first call. Still visible 1.9 s later and gone at 2.1 s, so the
    // second call must have started the time anew.
    lines->show_lines();  // again: a full duration from now
    tree.run_for(1.9);
    EXPECT_TRUE(lines->is_visible());
    tree.run_for(0.2);
    EXPECT_FALSE(lines->is_visible());
}

TEST(Tracker, KeepsTheLastTwentyPositionsOfItsIcon) {
    engine::SceneTree tree;
    auto* trail = tree.root()->make_child<Tracker>();
    trail->init_texture(0);
    EXPECT_FALSE(trail->is_visible());
    trail->start({5, 5});
    EXPECT_TRUE(trail->is_visible());
    // Thirty frames record x from 0 to 29; with room for twenty, the oldest fall out and 10 to 29
    // remain.
    for (int i = 0; i < 30; ++i) {
        trail->sprite()->set_position({static_cast<float>(i), 0});
        tree.step(1.0 / 60);
    }
    EXPECT_EQ(trail->count(), 20u);
    EXPECT_EQ(trail->points().front(), (Vec2{10, 0}));
    EXPECT_EQ(trail->points().back(), (Vec2{29, 0}));
    // Setting the texture again stops the recording but keeps the trail; clear() is what empties
    // it.
    trail->init_texture(0);
    tree.step(1.0 / 60);
    EXPECT_EQ(trail->count(), 20u);  // no longer adding
    trail->clear();
    EXPECT_EQ(trail->count(), 0u);
}

TEST(ClipInput, ChildrenTakeNoPointerOutsideIt) {
    engine::SceneTree tree;
    engine::Gui& gui = engine::Gui::of(tree);
    auto* clip = tree.root()->make_child<ClipInput>();
    clip->set_rect({{0, 0}, {100, 100}});
    auto* button = clip->make_child<engine::Button>("B");
    button->set_rect({{50, 50}, {100, 100}});
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    // A step of zero length lays the controls out before any pointer event has to find them.
    tree.step(0);
    // The button spans 50 to 150 and the clip ends at 100. The first point is on the button but
    // outside the clip, the second is inside both, so one press is expected.
    for (Vec2 p : {Vec2{120, 120}, Vec2{75, 75}}) {
        engine::MouseButtonEvent e;
        e.position = p;
        gui.input({e});
        e.pressed = false;
        gui.input({e});
    }
    EXPECT_EQ(pressed, 1);
}
