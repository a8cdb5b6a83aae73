/*
 * The tests open the dice popup in a live scene tree and let simulated time pass in frames of a
 * sixtieth of a second. Buttons, boxes and held presses act on the popup, which rolls, buys and
 * pays into the shared model; each test then compares what the screen shows with the model's score
 * and levels. Timing matters throughout: a roll lasts 1.5 seconds at the first level, an automatic
 * one follows after a half-second pause, and a popup that closes in between must neither lose
 * points nor keep rolling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/wishpool/dice_container.hpp"
#include "game/wishpool/upgrade_item.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"
#include "game/wishpool/wish_pool_pop.hpp"

namespace {

using game::Json;
using game::svc;
using game::WishPoolIncremental;
using game::WishPoolPop;

// Waits are written a few frames past the event they check: 1.55 s leaves three frames of margin
// after a 1.5 s roll.
constexpr double FRAME = 1.0 / 60.0;

class DiceScreenTest : public game::fakes::ServicesTest {
protected:
    // The model is loaded before the popup is built. The layer is moved into the canvas only after
    // pop is taken; the move hands over ownership, not the object, so the raw pointer stays valid
    // as long as the tree keeps the layer.
    DiceScreenTest() {
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        load(Json::object());
        auto owned = std::make_unique<game::PopupLayer>();
        owned->set_custom_minimum_size({1280.0f, 720.0f});
        pop = owned->make_child<WishPoolPop>();
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    void load(Json section) {
        svc().saves.s(WishPoolIncremental::SAVE_KEY, std::move(section));
        svc().saves.load_all_signal.emit();
    }
    // Half a second passes before this returns, so a roll started by opening has already run that
    // long.
    void open() {
        pop->pop();
        tree.run_for(0.5, FRAME);
    }
    void run(double seconds) { tree.run_for(seconds, FRAME); }

    WishPoolIncremental& model = svc().wish_pool_incremental;
    WishPoolPop* pop = nullptr;
};

TEST_F(DiceScreenTest, OpeningFindsTheGameFoldsTheListAndShowsOneDieWithoutOperator) {
    open();
    EXPECT_TRUE(model.found);
    EXPECT_TRUE(svc().achievements.unlocked("FOUND_DICE"));
    EXPECT_FALSE(pop->upgrade_panel()->is_visible());
    EXPECT_FALSE(pop->upgrades_toggle()->is_pressed());
    EXPECT_FALSE(pop->auto_box()->is_visible());  // automatic rolling not bought
    ASSERT_EQ(pop->dice().size(), 1u);
    EXPECT_FALSE(pop->dice()[0]->operator_label()->is_visible());
    // One list item exists for each upgrade of the model, also while the panel is folded.
    EXPECT_EQ(pop->upgrades().size(), WishPoolIncremental::UPGRADES().size());
    pop->upgrades_toggle()->set_pressed(true);
    EXPECT_TRUE(pop->upgrade_panel()->is_visible());

    pop->roll();
    EXPECT_TRUE(pop->rolling());
    EXPECT_TRUE(pop->dice()[0]->rolling());
    run(1.55);
    EXPECT_FALSE(pop->rolling());
    // A single white die has multiplier 1, so its face, the expression, the points and the score
    // gained are one number.
    const std::int64_t total = pop->last_total();
    EXPECT_GE(total, 1);
    EXPECT_LE(total, 6);
    EXPECT_EQ(pop->expression(), std::to_string(total));
    EXPECT_EQ(pop->points_label()->text(), "+" + std::to_string(total));
    EXPECT_EQ(pop->dice()[0]->value_label()->text(), std::to_string(total));
    EXPECT_DOUBLE_EQ(model.score, double(total));
    EXPECT_DOUBLE_EQ(model.highest, double(total));
}

TEST_F(DiceScreenTest, RollIsIgnoredDuringARollAndWhileClosed) {
    pop->roll();  // closed: nothing
    EXPECT_FALSE(pop->rolling());
    open();
    pop->roll();
    // The expression is fixed when the roll starts. A second roll could show the same face by
    // chance, so the score check below is the one that proves a single payment.
    const std::string first = pop->expression();
    run(0.7);
    pop->roll();
    EXPECT_EQ(pop->expression(), first);
    run(0.85);  // 1.55 s after the first press
    EXPECT_FALSE(pop->rolling());
    EXPECT_DOUBLE_EQ(model.score, double(pop->last_total()));  // one roll's points only
    run(2.0);
    EXPECT_DOUBLE_EQ(model.score, double(pop->last_total()));  // no automatic roll without Auto
}

TEST_F(DiceScreenTest, BuyingADieWhileOpenAddsItAndThePreviousLastShowsItsOperator) {
    // The score is set before opening, so the buttons are drawn for it and the first die, at 10,
    // can be bought.
    model.score = 10.0;
    open();
    ASSERT_EQ(pop->dice().size(), 1u);
    game::UpgradeItem* more = pop->upgrade("dice_count_level");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->button()->disabled());
    more->button()->pressed.emit();
    EXPECT_DOUBLE_EQ(model.score, 0.0);
    // The new die appears in the same call as the press, without waiting for a roll or for
    // reopening.
    ASSERT_EQ(pop->dice().size(), 2u);
    EXPECT_TRUE(pop->dice()[0]->operator_label()->is_visible());
    EXPECT_FALSE(pop->dice()[1]->operator_label()->is_visible());
    EXPECT_TRUE(more->button()->disabled());  // 100 now
    pop->roll();
    run(1.55);
    // "a+b" or "a*b": the first die carries the operator, the last none.
    const std::string text = pop->expression();
    EXPECT_NE(text.find_first_of("+*"), std::string::npos) << text;
    EXPECT_EQ(pop->dice()[1]->operator_label()->text(), "");
    // The label shows a multiplication sign where the expression uses an asterisk.
    const std::string shown = pop->dice()[0]->operator_label()->text();
    EXPECT_TRUE(shown == "+" || shown == "\u00d7") << shown;
}

TEST_F(DiceScreenTest, TheAutoChainWaitsRollDurationPlusHalfASecondAndStopsWhenClosed) {
    // The auto box is shown only once this level is bought.
    load({{"auto_roll_level", 1}});
    open();
    ASSERT_TRUE(pop->auto_box()->is_visible());
    pop->auto_box()->set_pressed(true);  // redraws and starts a roll at once
    EXPECT_TRUE(pop->roll_button()->disabled());
    EXPECT_TRUE(pop->rolling());
    run(1.55);
    EXPECT_FALSE(pop->rolling());
    const double after_one = model.score;
    EXPECT_GT(after_one, 0.0);
    // The pause runs from 1.5 s to 2.0 s after the start, so 1.55 + 0.35 = 1.9 s lies inside it
    // and another 0.15 s passes its end.
    run(0.35);  // 1.9 s: still in the pause
    EXPECT_FALSE(pop->rolling());
    run(0.15);  // 2.05 s: the second roll
    EXPECT_TRUE(pop->rolling());
    // At 3.55 s the second roll, begun at about 2.0 s, has paid.
    run(1.5);
    EXPECT_GT(model.score, after_one);

    // Closed during the pause: no further roll, also after long.
    run(0.1);
    ASSERT_FALSE(pop->rolling());
    pop->hide_pop();
    run(5.0);
    EXPECT_FALSE(pop->rolling());
    const double closed = model.score;
    run(5.0);
    EXPECT_DOUBLE_EQ(model.score, closed);

    // Opened again with the box ticked: the chain starts again.
    open();
    // Opening took half a second, so the new roll may be running or already paid; either one shows
    // the chain is back.
    EXPECT_TRUE(pop->rolling() || model.score > closed);
}

TEST_F(DiceScreenTest, UntickingAutoEndsTheChainAfterTheCurrentRoll) {
    load({{"auto_roll_level", 1}});
    open();
    pop->auto_box()->set_pressed(true);
    run(0.5);
    // Unticking gives the roll button back at once but leaves the current roll alone. It pays by
    // 1.6 s, and the next 3 s cover the pause and a whole further roll.
    pop->auto_box()->set_pressed(false);
    EXPECT_FALSE(pop->roll_button()->disabled());
    EXPECT_TRUE(pop->rolling());
    run(1.1);
    const double score = model.score;
    EXPECT_GT(score, 0.0);
    run(3.0);
    EXPECT_DOUBLE_EQ(model.score, score);
}

TEST_F(DiceScreenTest, ARollCutShortByClosingStillCounts) {
    open();
    pop->roll();
    run(0.3);
    pop->hide_pop();
    // Only 0.3 + 0.5 = 0.8 s have passed, and opening adds 0.5 s for 1.3 s in all, less than the
    // 1.5 s roll. That no roll is running afterwards shows that it was settled early, with its
    // points paid.
    run(0.5);
    // Back before the roll's end: its points are not lost.
    open();
    EXPECT_FALSE(pop->rolling());
    EXPECT_DOUBLE_EQ(model.score, double(pop->last_total()));
    EXPECT_GT(model.score, 0.0);
    // And closed for good: the roll finishes on its own.
    pop->roll();
    pop->hide_pop();
    // Read after closing, so the gain can only come from the roll finishing behind the closed
    // popup.
    const double before = model.score;
    run(2.0);
    EXPECT_GT(model.score, before);
}

TEST_F(DiceScreenTest, HoldingTheRandomRewardBuysAfterOneSecondThenEveryTwentiethBoundedByTheScore) {
    open();
    game::UpgradeItem* reward = pop->upgrade("random_rewards");
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->long_pressing());
    const double price = 1e9;

    // A tap buys one.
    model.score = 10 * price;
    // The handlers are called in the order of a real click. The purchase happens on release, so
    // the press that follows must not buy a second one.
    reward->on_button_down();
    reward->on_button_up();
    reward->on_pressed();  // the release's press buys nothing more
    EXPECT_DOUBLE_EQ(model.score, 9 * price);

    // Held: nothing during the first second, one at 1.0 s, then one more at release.
    reward->on_button_down();
    run(0.9);
    EXPECT_DOUBLE_EQ(model.score, 9 * price);
    // 1.03 s falls between the first held purchase at 1.0 s and the next one due at 1.05 s, so
    // exactly one has been made.
    run(0.13);
    EXPECT_DOUBLE_EQ(model.score, 8 * price);
    reward->on_button_up();
    EXPECT_DOUBLE_EQ(model.score, 7 * price);
    run(1.0);  // released: the timer is off
    EXPECT_DOUBLE_EQ(model.score, 7 * price);

    // Held long with the score for three: three, then it stops with the button disabled.
    model.score = 3 * price;
    // The score was written directly, so the popup has to redraw its buttons for it.
    pop->refresh();
    reward->on_button_down();
    // Purchases at 1.0, 1.05 and 1.1 s use up the score; the rest of the hold and the release find
    // nothing to spend.
    run(3.0);
    EXPECT_DOUBLE_EQ(model.score, 0.0);
    EXPECT_TRUE(reward->button()->disabled());
    reward->on_button_up();
    EXPECT_DOUBLE_EQ(model.score, 0.0);
    // One from the tap, two from the short hold with its release, three from the long hold.
    EXPECT_EQ(model.random_rewards, 1 + 2 + 3);
}

TEST_F(DiceScreenTest, APlainUpgradeBuysOnPressOnly) {
    // Exactly the price of the first rarity level.
    model.score = 50.0;
    open();
    game::UpgradeItem* rarity = pop->upgrade("rarity_level");
    ASSERT_NE(rarity, nullptr);
    EXPECT_FALSE(rarity->long_pressing());
    rarity->on_button_down();
    // Two seconds is past the one-second limit of a long press, yet neither the hold nor the
    // release buys a plain upgrade; only the press does.
    run(2.0);
    rarity->on_button_up();
    EXPECT_EQ(model.rarity_level, 0);
    rarity->on_pressed();
    EXPECT_EQ(model.rarity_level, 1);
    EXPECT_DOUBLE_EQ(model.score, 0.0);
}

}  // namespace
