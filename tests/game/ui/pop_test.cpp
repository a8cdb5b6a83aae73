/*
 * Steps the tree frame by frame, feeds input to real popups and checks when they open, close,
 * pause the battle and blur the backdrop. A request starts an animation, and the layer lists what
 * is showing; the backdrop and the layer's signals follow that list, while the end of the pause
 * also depends on how a popup closes. Requests to open or close are ignored during an animation,
 * so the tests run it to its end before a step that depends on it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/os/os.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/meta.hpp"
#include "game/ui/bg.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/info_pop.hpp"
#include "game/ui/terms_pop.hpp"
#include "popup_fixture.hpp"

namespace {

using game::ConfirmPop;
using game::svc;
using game::PopupLayer;
using game::fakes::CountingPop;

constexpr engine::Vec2 kOutside{4.0f, 4.0f};

// One layer with two plain popups side by side, a third nested in the first, and a confirmation
// that refuses the cancel key.
class PopTest : public game::fakes::PopupTest {
protected:
    // The raw pointers stay valid after the move, as only ownership of the layer passes to the
    // tree. The signals are connected before any popup opens, so no emission is missed.
    PopTest() {
        auto owned = std::make_unique<PopupLayer>();
        a = owned->make_child<CountingPop>("A");
        b = owned->make_child<CountingPop>("B");
        confirm = owned->make_child<ConfirmPop>("Confirm");
        confirm->set_message("ARE_YOU_SURE");
        inner = a->make_child<CountingPop>("Inner");
        layer = place(std::move(owned));
        layer->unpaused.connect([this] { ++unpaused; });
        layer->all_hide.connect([this] { ++all_hides; });
    }

    // Frames until the popup's animation ends, in real seconds.
    double animate(game::Pop* p) {
        // The limit of 5 s keeps an animation that never ends from hanging the run. A popup that
        // is not changing gives 0 at once.
        double t = 0.0;
        while (p->changing() && t < 5.0) {
            tree.step(FRAME);
            t += FRAME;
        }
        return t;
    }
    // Waits for the opening to end, since hide_pop() is ignored until then.
    void open(game::Pop* p) {
        p->pop();
        animate(p);
    }
    void close(game::Pop* p) {
        p->hide_pop();
        animate(p);
    }

    PopupLayer* layer = nullptr;
    CountingPop* a = nullptr;
    CountingPop* b = nullptr;
    CountingPop* inner = nullptr;
    ConfirmPop* confirm = nullptr;
    int unpaused = 0;
    int all_hides = 0;
};

// pause_over belongs to the closing popup and fires even if another one keeps the battle paused;
// unpaused waits for the real end of the pause. When b closes over a, b counts one pause_over and
// unpaused stays 0; closing a brings it to 1.
TEST_F(PopTest, TheBattleResumesWhenTheLastPopupOfTheLayerCloses) {
    svc().global.in_battle = true;
    open(a);
    EXPECT_TRUE(paused());
    open(b);
    close(b);
    EXPECT_EQ(b->pause_overs, 1);
    EXPECT_TRUE(paused()) << "a is still open";
    EXPECT_EQ(unpaused, 0);
    close(a);
    EXPECT_FALSE(paused());
    EXPECT_EQ(unpaused, 1) << "the speed button leaves its pause step";

    // The keyword tooltip never pauses.
    svc().info_pop.show_info("BURN", "BURN_TOOLTIP");
    EXPECT_TRUE(svc().info_pop.is_visible());
    EXPECT_FALSE(paused());

    // A pause chosen with the speed button (outside a battle nothing pauses on opening) ends when
    // any popup of the layer closes.
    svc().global.in_battle = false;
    // Paused by hand, as opening b outside a battle leaves the pause alone. Closing b ends it and
    // emits unpaused once more, from 1 to 2.
    svc().global.pause(true);
    open(b);
    close(b);
    EXPECT_FALSE(paused());
    EXPECT_EQ(unpaused, 2);
}

// Hiding skips the closing steps: the layer drops the popup and emits all_hide, but neither hook
// fires and the pause stays. Code that hides a popup this way has to end the pause itself.
TEST_F(PopTest, APopupHiddenDirectlyLeavesTheListWithoutPauseOverOrHideOver) {
    svc().global.in_battle = true;
    open(a);
    ASSERT_EQ(layer->showing().size(), 1u);
    a->hide();  // the HUD at the start or end of a battle
    EXPECT_TRUE(layer->showing().empty());
    EXPECT_EQ(all_hides, 1);
    EXPECT_EQ(a->pause_overs, 0);
    EXPECT_EQ(a->hide_overs, 0);
    EXPECT_TRUE(paused());
}

// Timed in real seconds, so the 0.3 s take 18 frames at speed 2 as at speed 1. A request against
// the running direction is dropped, not queued.
TEST_F(PopTest, OpeningLastsAThirdOfASecondOfRealTimeAtAnySpeedAndCannotBeReversed) {
    for (double speed : {1.0, 2.0}) {
        SCOPED_TRACE(speed);
        svc().global.set_speed_scale(speed);
        const int shown = a->show_overs;
        a->pop();
        EXPECT_TRUE(a->changing());
        a->pop();       // ignored while it opens: listed once
        a->hide_pop();  // ignored too: it ends open
        EXPECT_EQ(layer->showing().size(), 1u);
        // Halfway through, quadratic ease-out: 0.01 + 0.99 * 0.75 and 0.5 + 0.5 * 0.75.
        for (int f = 0; f < 9; ++f) tree.step(FRAME);
        // One frame more or less would move the scale by over 0.05 here, outside the 0.03 allowed.
        EXPECT_NEAR(a->scale().x, 0.7525f, 0.03f);
        EXPECT_NEAR(a->opacity(), 0.875f, 0.02f);
        // The nine frames above count for 0.15 s and animate() adds the rest. The slack under 0.3
        // absorbs rounding in the sum.
        const double t = 9 * FRAME + animate(a);
        EXPECT_GE(t, 0.3 - 1e-6);
        EXPECT_LE(t, 0.3 + 2 * FRAME);
        EXPECT_EQ(a->show_overs, shown + 1);
        EXPECT_TRUE(a->is_visible());
        EXPECT_FLOAT_EQ(a->scale().x, 1.0f);

        a->hide_pop();
        a->pop();  // ignored while it closes: it ends closed
        animate(a);
        EXPECT_FALSE(a->is_visible());
        // A hidden popup is left at full scale and opacity, so showing it without an opening gives
        // a whole popup.
        EXPECT_FLOAT_EQ(a->scale().x, 1.0f);
        EXPECT_FLOAT_EQ(a->opacity(), 1.0f);
        EXPECT_TRUE(layer->showing().empty());
    }
}

// A second entry for the same popup would outlive its one closing: the list would not run empty,
// all_hide would not fire and the backdrop would stay.
TEST_F(PopTest, OpeningAnOpenPopupAgainListsItOnce) {
    open(a);
    open(a);  // runs the whole opening again
    EXPECT_EQ(a->show_overs, 2);
    EXPECT_EQ(layer->showing().size(), 1u);
    close(a);
    EXPECT_TRUE(layer->showing().empty());
    EXPECT_EQ(all_hides, 1);
    run(0.3);
    EXPECT_FALSE(layer->bg()->is_visible());
}

TEST_F(PopTest, AConfirmationButtonWorksOncePerOpeningAndOnlyOnceOpen) {
    int confirmed = 0;
    confirm->on_confirm.connect([&] { ++confirmed; });
    confirm->pop();
    tree.step(FRAME);
    tree.step(FRAME);
    click(confirm->button()->screen_rect().center());  // still opening: disabled
    EXPECT_EQ(confirmed, 0);
    animate(confirm);
    // Measured once open, because the opening scales the popup. The second opening ends in the
    // same place, so the point serves again.
    const engine::Vec2 at = confirm->button()->screen_rect().center();
    click(at);
    click(at);  // a double press
    EXPECT_EQ(confirmed, 1);
    animate(confirm);
    EXPECT_FALSE(confirm->is_visible());
    open(confirm);
    click(at);
    EXPECT_EQ(confirmed, 2);
}

// The labels take the values at the end of the frame, so reading one right after its setter gives
// the old text. The message is wrapped in [center] tags and keeps its own markup, links included.
TEST_F(PopTest, AConfirmationFillsItselfAtTheEndOfTheFrameAndOpensOnlyWebLinks) {
    confirm->set_title("LEAVE_BATTLE");
    confirm->set_button_text("YES");
    confirm->set_message("Read the [url=https://example.org/terms]terms[/url]");
    EXPECT_EQ(confirm->title_label()->text(), "Title");  // not yet
    end_frame();
    EXPECT_EQ(confirm->title_label()->text(), "LEAVE_BATTLE");
    EXPECT_EQ(confirm->button()->text(), "YES");
    EXPECT_EQ(confirm->message_label()->text(), "[center]Read the [url=https://example.org/terms]terms[/url][/center]");
    confirm->message_label()->meta_clicked.emit("https://example.org/terms");
    EXPECT_EQ(engine::os().last_opened_url(), "https://example.org/terms");
    confirm->message_label()->meta_clicked.emit("file:///etc/passwd");
    EXPECT_EQ(engine::os().last_opened_url(), "https://example.org/terms");
}

// show_plain() skips the animation, so the popup is visible and its button enabled before any
// frame is stepped.
TEST_F(PopTest, TermsShownPlainAreUsableAtOnceAndOnlyTheirButtonsAnswer) {
    auto* terms = layer->make_child<game::TermsPop>("Terms");
    int confirmed = 0, closed = 0;
    terms->on_confirm.connect([&] { ++confirmed; });
    terms->on_close.connect([&] { ++closed; });
    terms->show_plain();
    EXPECT_TRUE(terms->is_visible());
    EXPECT_FALSE(terms->changing());
    EXPECT_FALSE(terms->button()->disabled());
    key(engine::key::kEscape);
    touch(kOutside);
    EXPECT_TRUE(terms->is_visible());
    EXPECT_EQ(closed, 0);
    click(terms->close_button()->screen_rect().center());
    EXPECT_EQ(closed, 1);  // the HUD quits the game on it
    EXPECT_EQ(confirmed, 0);
}

// The nested popup gets the key first although its parent is open too, and one press closes one
// popup.
TEST_F(PopTest, TheCancelKeyClosesTheInnermostPopupThatAcceptsIt) {
    int inner_closed = 0;
    inner->on_close.connect([&] { ++inner_closed; });
    open(a);
    open(inner);
    key(engine::key::kEscape);
    EXPECT_EQ(inner_closed, 1);
    animate(inner);
    EXPECT_FALSE(inner->is_visible());
    EXPECT_TRUE(a->is_visible());
    key(engine::key::kEscape);
    animate(a);
    EXPECT_FALSE(a->is_visible());

    open(confirm);  // refuses the cancel key
    key(engine::key::kEscape);
    animate(confirm);
    EXPECT_TRUE(confirm->is_visible());
}

// The topmost sibling is the one with the highest index, so opening has to move a popup past those
// already open. As a is created before b, the pass that opens a over b would fail if the order of
// creation were kept.
TEST_F(PopTest, APopupOpenedOverAnotherIsDrawnOnTopTakesThePointerAndClosesFirst) {
    // Both orders of the layer's children: the one opened last is on top either way.
    for (const bool b_first : {false, true}) {
        SCOPED_TRACE(b_first ? "opened over an earlier sibling" : "opened over a later sibling");
        CountingPop* below = b_first ? b : a;
        CountingPop* above = b_first ? a : b;
        svc().global.in_battle = true;
        open(below);
        open(above);
        EXPECT_GT(above->index(), below->index()) << "drawn under the popup it was opened from";
        // Its close button answers; the pointer over it reaches nothing of the popup below.
        const engine::Rect2 x = above->close_button()->screen_rect();
        EXPECT_TRUE(above->is_ancestor_of(gui().control_at(x.center())));
        // Escape with both open closes the newest only, and gives the input back to the other.
        key(engine::key::kEscape);
        animate(above);
        EXPECT_FALSE(above->is_visible());
        EXPECT_TRUE(below->is_visible());
        EXPECT_TRUE(paused()) << "the one below still holds the pause";
        const engine::Rect2 y = below->close_button()->screen_rect();
        click(y.center());
        animate(below);
        EXPECT_FALSE(below->is_visible());
        EXPECT_FALSE(paused());
        EXPECT_TRUE(layer->showing().empty());
    }
}

// A touch outside concerns the newest popup and goes no further when that one refuses, so a
// confirmation shields what lies under it.
TEST_F(PopTest, ATapOutsideClosesOnlyTheNewestPopupAndOnlyWhenItAcceptsCancel) {
    open(a);
    click(kOutside);  // a mouse click never closes
    EXPECT_FALSE(a->changing());
    EXPECT_TRUE(a->is_visible());

    open(confirm);
    touch(kOutside);  // the newest refuses; a under it stays too
    // Finishes a closing the touch might have started; otherwise a popup on its way out would
    // still count as visible.
    animate(a);
    EXPECT_TRUE(confirm->is_visible());
    EXPECT_TRUE(a->is_visible());

    click(confirm->button()->screen_rect().center());
    animate(confirm);
    ASSERT_FALSE(confirm->is_visible());
    touch(kOutside);
    animate(a);
    EXPECT_FALSE(a->is_visible());
}

// The gap to the pointer is 4 on both axes. With the pointer at 800, 100 the popup opens left and
// below: its left edge is at 800 minus its width minus 4, its top at 104. At 540, 288 it opens
// right and below, at 544, 292.
TEST_F(PopTest, APopupAtThePointerOpensInTheQuadrantFacingTheCentre) {
    a->show_at_mouse = true;
    struct Case {
        engine::Vec2 pointer;
        bool left, above;
    };
    for (const Case& c : {Case{{800, 100}, true, false}, Case{{100, 400}, false, true}, Case{{900, 500}, true, true},
                          Case{{540, 288}, false, false}}) {
        SCOPED_TRACE(c.pointer.x);
        move_pointer(c.pointer);
        open(a);
        const engine::Vec2 s = a->size();
        const engine::Vec2 at = a->global_position();
        EXPECT_FLOAT_EQ(at.x, c.left ? c.pointer.x - s.x - 4 : c.pointer.x + 4);
        EXPECT_FLOAT_EQ(at.y, c.above ? c.pointer.y - s.y - 4 : c.pointer.y + 4);
        close(a);
    }
}

TEST_F(PopTest, TheTooltipClosesAfterFiveSecondsOfRealTimeAtAnySpeedAndWhilePaused) {
    game::InfoPop& tip = svc().info_pop;
    struct Case {
        double speed;
        bool paused;
    };
    for (const Case& c : {Case{1.0, false}, Case{2.0, false}, Case{1.0, true}}) {
        SCOPED_TRACE(c.speed + (c.paused ? 10 : 0));
        svc().global.set_speed_scale(c.speed);
        svc().global.pause(c.paused);
        tip.show_meta("BURN", game::Meta::DEFAULT);
        EXPECT_EQ(tip.title_label()->text(), "BURN");
        EXPECT_EQ(tip.text_label()->text(), "BURN_TOOLTIP");
        run(4.0);
        tip.show_info("SLOW", "SLOW_META_DESP");  // open again: at the pointer, its 5 s anew
        run(4.9);
        EXPECT_TRUE(tip.is_visible());
        EXPECT_FALSE(tip.changing());
        run(0.2 + 0.3 + 2 * FRAME);  // the five seconds, then the closing
        EXPECT_FALSE(tip.is_visible());
    }
    // A request during the closing changes the texts but does not open it again.
    svc().global.pause(false);
    tip.show_info("BURN", "BURN_TOOLTIP");
    run(0.4);
    tip.hide_pop();
    tip.show_info("SLOW", "SLOW_META_DESP");
    EXPECT_EQ(tip.title_label()->text(), "SLOW");
    run(0.4);
    EXPECT_FALSE(tip.is_visible());
}

// The blur belongs to the layer: closing a while b is open changes nothing, and the fade starts
// when the last popup has closed.
TEST_F(PopTest, TheBackdropBlursForTheFirstPopupAndClearsAfterTheLast) {
    game::Bg* bg = layer->bg();
    open(a);
    EXPECT_TRUE(bg->is_visible());
    EXPECT_FLOAT_EQ(bg->blur(), bg->full_blur);
    open(b);
    close(a);
    EXPECT_TRUE(bg->is_visible());
    close(b);
    run(0.3);
    EXPECT_FALSE(bg->is_visible());

    // The tooltip never changes the backdrop; a popup opened beside it does not blur it, and
    // still unblurs it from full strength when it is the last to close.
    layer->add_blur_ignore(&svc().info_pop);
    svc().info_pop.show_info("BURN", "BURN_TOOLTIP");
    run(0.4);
    EXPECT_FALSE(bg->is_visible());
    open(a);
    EXPECT_FALSE(bg->is_visible());
    // Long enough for the tooltip to run out, which leaves a as the last popup to close.
    run(5.0);
    ASSERT_FALSE(svc().info_pop.is_visible());
    a->hide_pop();
    animate(a);
    tree.step(FRAME);
    EXPECT_TRUE(bg->is_visible());
    EXPECT_GT(bg->blur(), 10.0f);
    run(0.3);
    EXPECT_FALSE(bg->is_visible());

    // Less effects: no blur; turned off while a popup is open, the backdrop shows at once.
    svc().global.less_effect = true;
    open(a);
    EXPECT_FALSE(bg->is_visible());
    // No frame is stepped before the checks: the change of less_effect alone has to update the
    // backdrop.
    svc().global.less_effect = false;
    EXPECT_TRUE(bg->is_visible());
    EXPECT_FLOAT_EQ(bg->blur(), bg->full_blur);
}

// The fixture's layer was built before these flags were set, so a second one is built under them.
TEST_F(PopTest, OnPhonesTheBackdropNeverBlurs) {
    svc().global.debug_build = true;  // a debug build acting as a phone
    svc().global.as_mobile = true;
    auto owned = std::make_unique<PopupLayer>();
    auto* p = owned->make_child<CountingPop>("Phone");
    PopupLayer* phone = place(std::move(owned));
    EXPECT_FALSE(phone->bg()->has_filter());
    open(p);
    EXPECT_FALSE(phone->bg()->is_visible());
    close(p);
    EXPECT_FALSE(phone->bg()->is_visible());
}

// The popups take turns, and 67 of the 200 rounds ask twice to open. An entry listed twice would
// survive its closing, so all_hides must count exactly one emission per round.
TEST_F(PopTest, ManyOpeningsAndClosingsLeaveNothingListed) {
    svc().global.in_battle = true;
    for (int i = 0; i < 200; ++i) {
        CountingPop* p = i % 2 ? a : b;
        p->pop();
        if (i % 3 == 0) p->pop();
        animate(p);
        p->hide_pop();
        animate(p);
    }
    EXPECT_TRUE(layer->showing().empty());
    EXPECT_FALSE(paused());
    EXPECT_EQ(all_hides, 200);
}

}  // namespace
