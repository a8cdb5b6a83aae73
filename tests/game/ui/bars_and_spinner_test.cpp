/*
 * Drives the small interface widgets on the test tree's clock and checks their values, signals and
 * visibility at chosen moments. Tests add a widget to the root, set it up, advance time with
 * run_for, step or end_frame, then read it back. Several raise the speed scale to 2 to prove that
 * a widget keeps real time. Some also use a widget outside the tree, which must log a warning. The
 * window size and safe area are state beyond the fixture and are restored after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/os/os.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/global.hpp"
#include "game/ui/m.hpp"
#include "game/ui/segment.hpp"
#include "game/ui/segment_progress.hpp"
#include "game/ui/speech_bubble.hpp"
#include "game/ui/spin.hpp"
#include "game/ui/vignette.hpp"
#include "tests/fakes/services_fixture.hpp"

using namespace game;

namespace {

struct WidgetsTest : fakes::ServicesTest {
    engine::Gui& gui = engine::Gui::of(tree);
    // engine::os() is not owned by the fixture, so a window or safe area left behind by one test
    // would change the margins measured in the next.
    ~WidgetsTest() override {
        engine::os().set_safe_area(std::nullopt);
        engine::os().set_window_size({1080, 576});
    }
};

int lines_in(engine::CanvasItem* item) {
    int n = 0;
    for (const engine::DrawItem& d : item->draw_cache().items) n += d.kind == engine::DrawKind::Line ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(WidgetsTest, SpinnerHoldSpeedsUpThenTakesBiggerSteps) {
    auto* spin = tree.root()->make_child<Spin>();
    // The high maximum keeps clamping out of the way, so the steps seen are those of the hold
    // alone.
    spin->set_max(1000);
    spin->emitting = true;
    std::vector<double> times;
    std::vector<int> values{0};
    spin->value_changed.connect([&](int v) {
        times.push_back(tree.seconds_since_start());
        values.push_back(v);
    });
    const double t0 = tree.seconds_since_start();
    spin->press(1);
    while (tree.seconds_since_start() - t0 < 2.0) tree.step(0.0005);
    spin->release();
    // The first repeat waits 0.6 s and each later gap is 0.6 times the last: 0.36, 0.216, 0.1296,
    // 0.07776. There the gaps stop shrinking, and the step size starts to grow two repeats later.
    const double expected[] = {0, 0.6, 0.96, 1.176, 1.3056, 1.38336, 1.46112, 1.53888, 1.61664};
    ASSERT_GE(times.size(), std::size(expected));
    // Each repeat can fire up to one 0.0005 s tick late and the delays add up: 8 repeats give
    // 0.004 s, within the 0.006 allowed.
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(times[i] - t0, expected[i], 0.006) << i;
    std::vector<int> steps;
    for (std::size_t i = 1; i < values.size() && steps.size() < 12; ++i) steps.push_back(values[i] - values[i - 1]);
    EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 3, 5, 7, 11}));
    EXPECT_FALSE(spin->repeating());
    EXPECT_DOUBLE_EQ(spin->factor(), 1.0);
}

TEST_F(WidgetsTest, SpinnerStopsAtItsBoundsAndSurvivesALongHold) {
    auto* spin = tree.root()->make_child<Spin>();
    spin->set_max(20);
    spin->set_value(20);
    EXPECT_TRUE(spin->up_button()->disabled());
    spin->press(1);  // at the top: nothing changes and no repeat starts
    EXPECT_EQ(spin->value(), 20);
    EXPECT_FALSE(spin->repeating());

    spin->set_value(15);
    spin->set_step(4);
    spin->press(1);
    spin->press(1);
    EXPECT_EQ(spin->value(), 20);  // clamped, not 23
    EXPECT_FALSE(spin->repeating());

    // Minutes of holding over a huge range: the step factor is capped, the value clamped.
    spin->set_min(-2000000000);
    // Both bounds fit in a 32-bit int but the distance between them, 4,000,000,000, does not, so
    // arithmetic on the range must not be done in int.
    spin->set_max(2000000000);
    spin->set_value(0);
    spin->set_step(100);
    spin->press(-1);
    // This holds for 300 s without a release(); reaching the minimum has to end the repeat by
    // itself.
    for (int i = 0; i < 3000; ++i) tree.step(0.1);
    EXPECT_EQ(spin->value(), -2000000000);
    EXPECT_TRUE(std::isfinite(spin->factor()));
    EXPECT_FALSE(spin->repeating());

    // Not emitting: silent changes; a refresh with emitting on reports the value.
    std::vector<int> reported;
    spin->value_changed.connect([&](int v) { reported.push_back(v); });
    spin->set_value(7);
    EXPECT_TRUE(reported.empty());
    spin->emitting = true;
    spin->auto_refresh_enabled = false;
    spin->set_value(9);  // automatic refreshes are off
    EXPECT_TRUE(reported.empty());
    // The label still shows the last refreshed value while value() is already 9; refresh() brings
    // the report up to date.
    EXPECT_EQ(spin->label()->text(), "7");
    spin->refresh();
    EXPECT_EQ(reported, (std::vector<int>{9}));
}

TEST_F(WidgetsTest, SegmentProgressSpendsAndReloadsItsUnits) {
    auto* bar = tree.root()->make_child<SegmentProgress>();
    bar->set_size({100, 8});
    bar->init(5, {1, 0.8f, 0.2f, 1});
    bar->set_count(3);
    EXPECT_DOUBLE_EQ(bar->value(), 0.6);
    EXPECT_EQ(lines_in(bar), 2);  // dividers between the filled units only

    int completed = 0;
    bar->reload_completed.connect([&] { ++completed; });
    bar->reload(2.0);  // 2 of 5 missing: 2 x 2 / 5 = 0.8 s
    // Half of the 0.8 s has passed, so one of the two missing units is back: 3 + 1 = 4. The bar is
    // dimmed to 0.7 until the reload ends.
    tree.run_for(0.4);
    EXPECT_FLOAT_EQ(bar->opacity(), 0.7f);
    EXPECT_EQ(bar->count(), 4);
    EXPECT_EQ(completed, 0);
    tree.run_for(0.45);
    EXPECT_EQ(bar->count(), 5);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(bar->opacity(), 1.0f);

    bar->reload(2.0);  // already full: reports at once
    EXPECT_EQ(completed, 2);

    bar->cost(2);
    EXPECT_EQ(bar->count(), 3);
    bar->cost(7);
    EXPECT_EQ(bar->count(), 0);
    bar->set_count(4);
    bar->cost_all();
    EXPECT_EQ(bar->count(), 0);

    bar->init(0, {1, 1, 1, 1});  // no units: logged, one unit
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(bar->max_count(), 1);
    // With a single unit the reload lasts at most 1.0 x 1 / 1 = 1 s, so 1.1 s is enough for the
    // third report.
    bar->reload(1.0);
    tree.run_for(1.1);
    EXPECT_EQ(completed, 3);
}

TEST_F(WidgetsTest, SegmentRunsToItsValueAndWarnsOutsideTheTree) {
    auto* bar = tree.root()->make_child<Segment>();
    bar->shine_on_end = true;
    bar->show_ratio(1.0, 0.2, 0.8);
    tree.run_for(0.31);
    // The 1 s run from 0.2 to 0.8 has a lead-in of about 0.3 s. Had it begun at once, the value
    // would now be near 0.2 + 0.6 x 0.31 = 0.39.
    EXPECT_NEAR(bar->value(), 0.2, 0.02);
    tree.run_for(1.05);
    EXPECT_DOUBLE_EQ(bar->value(), 0.8);
    bar->stop_progress();
    EXPECT_DOUBLE_EQ(bar->value(), 0.0);

    Segment loose;
    loose.show_ratio(1.0, 0.0, 0.5);
    // Without a tree there is no time to run in, so the bar jumps straight to its end value and
    // logs the warning.
    EXPECT_DOUBLE_EQ(loose.value(), 0.5);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"segment not inside tree"}));
}

TEST_F(WidgetsTest, SpeechBubbleTypesAndHidesInRealTime) {
    svc().global.set_speed_scale(2.0);
    auto* bubble = tree.root()->make_child<SpeechBubble>();
    bubble->show_text("Hello there", 2.0);  // shown 2 s, typed over 1 s of real time
    EXPECT_TRUE(bubble->is_visible());
    tree.run_for(0.5);
    // Half of the 1 s typing time shows about 5 of the 11 characters. If typing followed the speed
    // scale of 2, all 11 would be there already. The bubble is still up at 1.9 s and gone by 2.1
    // s.
    EXPECT_NEAR(bubble->label()->visible_characters(), 5, 1);
    tree.run_for(0.6);
    EXPECT_EQ(bubble->label()->visible_characters(), 11);
    tree.run_for(0.8);
    EXPECT_TRUE(bubble->is_visible());
    tree.run_for(0.2);
    EXPECT_FALSE(bubble->is_visible());

    bubble->set_facing(true);
    EXPECT_TRUE(bubble->f());
    SpeechBubble loose;
    loose.show_text("Hi");
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"bubble not inside tree"}));
}

TEST_F(WidgetsTest, VignettePulsesOnRealTimeAndFollowsItsSetting) {
    svc().global.set_speed_scale(2.0);
    auto pulse = std::make_unique<Vignette>();
    pulse->tween = true;
    auto* v = tree.root()->add(std::move(pulse));
    end_frame();
    EXPECT_FALSE(v->is_visible());  // the pulsing kind starts stopped
    v->start();
    EXPECT_FLOAT_EQ(v->opacity_amount(), 0.15f);
    tree.run_for(1.0);
    // One pulse goes from 0.15 down to 0 and back in 2 s. On scaled time it would be back at 0.15
    // after this first second.
    EXPECT_NEAR(v->opacity_amount(), 0.0f, 0.004f);
    tree.run_for(1.0);
    EXPECT_NEAR(v->opacity_amount(), 0.15f, 0.004f);
    v->stop();
    EXPECT_FALSE(v->is_visible());
    EXPECT_FALSE(v->showing());
    EXPECT_FLOAT_EQ(v->opacity_amount(), 0.0f);

    auto* overlay = tree.root()->make_child<Vignette>();
    end_frame();
    svc().global.set_setting("screen_vignette", false);
    // The overlay follows the setting at once; no frame is run between the change and the check.
    EXPECT_FALSE(overlay->is_visible());
    svc().global.set_setting("screen_vignette", true);
    EXPECT_TRUE(overlay->is_visible());

    svc().global.set_speed_scale(1.0);
    overlay->shut_down();
    tree.run_for(0.45);
    EXPECT_FLOAT_EQ(overlay->vignette_intensity(), 1000.0f);
    EXPECT_FLOAT_EQ(overlay->line()->scale().x, 0.0f);
    EXPECT_FLOAT_EQ(overlay->dot()->scale().x, 0.0f);
}

TEST_F(WidgetsTest, SafeAreaWidensOnlyTheSideMarginsByAtMostFortyPixels) {
    struct Case {
        const char* name;
        engine::Vec2i window;
        engine::Os::SafeArea safe;
        float left, top, right, bottom;
    };
    // The safe area is a position and a size, so the right inset is window width - x - safe width.
    // For the 60 px notch that is 1080 - 60 - 960 = 60, cut to 40 and added to the margin of 5:
    // 45. In the fifth case the same sum gives 504, but the area has the other orientation and is
    // ignored.
    const Case cases[] = {
        {"no notch", {1080, 576}, {{0, 0}, {1080, 576}}, 5, 5, 5, 5},
        {"a 30 px notch on the left", {1080, 576}, {{30, 0}, {1050, 576}}, 35, 5, 5, 5},
        {"a 60 px notch: at most 40", {1080, 576}, {{60, 0}, {960, 576}}, 45, 5, 45, 5},
        {"portrait: no vertical inset", {576, 1080}, {{0, 50}, {576, 1000}}, 5, 5, 5, 5},
        {"landscape with the portrait size", {1080, 576}, {{0, 0}, {576, 1080}}, 5, 5, 5, 5},
        {"a minimised window: nothing applied", {0, 0}, {{0, 0}, {0, 0}}, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::os().set_window_size(c.window);
        engine::os().set_safe_area(c.safe);
        auto box = std::make_unique<M>();
        box->set_margin_all(5);  // the layout's margins, remembered when it starts
        auto* m = tree.root()->add(std::move(box));
        end_frame();
        EXPECT_FLOAT_EQ(m->margin(engine::kSideLeft), c.left);
        EXPECT_FLOAT_EQ(m->margin(engine::kSideTop), c.top);
        EXPECT_FLOAT_EQ(m->margin(engine::kSideRight), c.right);
        EXPECT_FLOAT_EQ(m->margin(engine::kSideBottom), c.bottom);
        // Only the zero-sized window logs an error, and its margins stay at 5.
        EXPECT_EQ(log.errors().size(), c.window.x == 0 ? 1u : 0u);
        // The box is gone before the next case changes the window and the safe area, so each case
        // measures a fresh one.
        m->queue_free();
        end_frame();
    }
}

TEST_F(WidgetsTest, SafeAreaIsRecheckedEverySecondOnPhonesOnlyWhenItChanged) {
    // Both flags are set before the box is made, so that this run counts as a phone.
    svc().global.debug_build = true;
    svc().global.as_mobile = true;
    auto* m = tree.root()->make_child<M>();
    end_frame();
    EXPECT_FLOAT_EQ(m->margin(engine::kSideLeft), 0.0f);
    engine::os().set_safe_area(engine::Os::SafeArea{{20, 0}, {1060, 576}});
    tree.run_for(0.5);
    EXPECT_FLOAT_EQ(m->margin(engine::kSideLeft), 0.0f);
    tree.run_for(0.6);
    EXPECT_FLOAT_EQ(m->margin(engine::kSideLeft), 20.0f);
    m->set_margins(1, 1, 1, 1);  // unchanged area: not applied again
    // A further 1.1 s takes in at least one more check. Had the unchanged area been applied again,
    // the left margin would no longer be the 1 set by hand.
    tree.run_for(1.1);
    EXPECT_FLOAT_EQ(m->margin(engine::kSideLeft), 1.0f);
}
