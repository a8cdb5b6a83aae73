/*
 * Opens the ascension, timeline, new-world and badge popups over the real game services and checks
 * what they show and what they hand on. A test writes the player's progress straight into
 * Ascensions, Difficulty or Currencies, opens a popup below the HUD layer, calls its handlers
 * directly instead of sending clicks, and then reads back texts, buttons, signals and service
 * state. State is set before pop() or refresh(), since that is when the popups are expected to
 * take it up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/progression/ascension_pop.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/badge_item.hpp"
#include "game/progression/badges_pop.hpp"
#include "game/progression/new_world_pop.hpp"
#include "game/progression/timeline_pop.hpp"

namespace {

using game::Ascensions;
using game::svc;
using Sins = std::vector<std::string>;

constexpr double FRAME = 1.0 / 60.0;

class AscensionScreensTest : public game::fakes::ServicesTest {
protected:
    AscensionScreensTest() {
        hud = tree.root()->make_child<engine::CanvasLayer>("Hud");
        // Payments fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
    }
    // Creates a popup below hud, opens it and plays half a second, 30 frames, so that its opening
    // has time to run. The node belongs to the tree; the returned pointer is only borrowed.
    template <class P>
    P* open() {
        auto* p = hud->make_child<P>();
        end_frame();
        p->pop();
        tree.run_for(0.5, FRAME);
        return p;
    }
    // The timeline's goal met: its difficulty and wave reached, its sins beaten.
    void ready_to_ascend() {
        // Looks up the row of the current timeline, so a test has to set a.ascension and a.bosses
        // before it calls ready_to_ascend().
        svc().difficulty.set_max_available_difficulty(Ascensions::ASCENSIONS()[a.ascension].next_difficulty);
        svc().difficulty.max_reached_wave = Ascensions::REACH_WAVE;
        // Sins that already count as beaten are passed over, so none gets into the list twice.
        for (const auto& [difficulty, sin] : a.bosses)
            if (!a.defeated(sin)) a.defeated_bosses.push_back(sin);
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    Ascensions& a = svc().ascensions;
    engine::CanvasLayer* hud = nullptr;
};

TEST_F(AscensionScreensTest, TheProposalReplacesSinsBeatenEarlierInThisWorld) {
    struct Case {
        int timeline;
        int worlds;
        Sins defeated;
        Sins proposal;
    };
    // In the last case the usual three for the step from timeline 3 are gluttony, lust and pride.
    // The first two are beaten, so pride stays and moves to the front, and wrath and sloth, the
    // first sins still unbeaten, fill the two free places.
    const Case cases[] = {
        {2, 0, {"greed", "envy"}, {"wrath", "sloth"}},
        {0, 1, {}, {"greed"}},
        // Gluttony and lust went to earlier timelines of this world, as did greed and envy.
        {3, 1, {"gluttony", "lust", "greed", "envy"}, {"pride", "wrath", "sloth"}},
    };
    // One popup serves all cases, so each pop() has to work out the proposal again and not keep
    // the previous one.
    auto* pop = hud->make_child<game::AscensionPop>();
    end_frame();
    for (const Case& c : cases) {
        a.ascension = c.timeline;
        a.new_world = c.worlds;
        a.defeated_bosses = c.defeated;
        pop->pop();
        tree.run_for(0.5, FRAME);
        EXPECT_EQ(pop->next_ascension(), c.timeline + 1);
        EXPECT_EQ(pop->current_bosses(), c.proposal) << "timeline " << c.timeline;
        // The url tag carries the sin's key, the same string that the tests below pass to
        // on_meta().
        for (const std::string& sin : c.proposal) EXPECT_TRUE(has(pop->text()->text(), "[url=" + sin + "]")) << sin;
        EXPECT_FALSE(pop->start_button()->disabled());
        pop->hide_pop();
        tree.run_for(0.5, FRAME);
    }
}

// Goes through three states with one popup: the first world, where nothing can be swapped;
// timeline 4 after a new world, where there is still no choice; and timeline 0 after a new world,
// where the menu opens.
TEST_F(AscensionScreensTest, SinsCanBeSwappedOnlyAfterANewWorldAndBelowTimeline4) {
    a.ascension = 2;
    auto* pop = open<game::AscensionPop>();
    pop->on_meta("wrath");  // the first world tells its own story
    EXPECT_FALSE(pop->boss_menu()->is_visible());
    EXPECT_TRUE(pop->menu_list().empty());
    pop->hide_pop();
    tree.run_for(0.5, FRAME);

    a.ascension = 4;
    a.new_world = 1;
    pop->pop();
    tree.run_for(0.5, FRAME);
    pop->on_meta("maou");  // timeline 5 has its one sin
    EXPECT_TRUE(pop->menu_list().empty());
    pop->hide_pop();
    tree.run_for(0.5, FRAME);

    // new_world is still 1 from the step before, so only the timeline changes here.
    a.ascension = 0;
    pop->pop();
    tree.run_for(0.5, FRAME);
    ASSERT_EQ(pop->current_bosses(), Sins{"greed"});
    pop->on_meta("greed");
    EXPECT_TRUE(pop->boss_menu()->is_visible());
    // Greed holds the place being changed and is therefore not offered. The six other sins and the
    // open place make seven entries.
    const Sins others = {"envy", "wrath", "sloth", "gluttony", "lust", "pride", game::AscensionPop::tbd()};
    EXPECT_EQ(pop->menu_list(), others);
    EXPECT_EQ(pop->boss_menu()->item_count(), 7);
    // Entry 6 is the last of the seven, the open place. A proposal with a gap cannot be started.
    pop->on_menu(6);
    EXPECT_EQ(pop->current_bosses(), Sins{game::AscensionPop::tbd()});
    EXPECT_TRUE(pop->start_button()->disabled());
    // The open place has a key of its own, so it can be picked and filled like a sin.
    pop->on_meta(game::AscensionPop::tbd());
    pop->on_menu(6);  // pride, after greed who is free again
    EXPECT_EQ(pop->current_bosses(), Sins{"pride"});
    EXPECT_FALSE(pop->start_button()->disabled());
    EXPECT_TRUE(has(pop->text()->text(), "[url=pride]"));
}

TEST_F(AscensionScreensTest, StartHandsTheProposalOverOnlyWhenTheAscensionIsOpen) {
    a.ascension = 3;
    a.bosses = {{"13", "wrath"}, {"14", "sloth"}};
    a.new_world = 1;
    int sent = 0;
    auto* pop = open<game::AscensionPop>();
    pop->ascension.connect([&] { ++sent; });
    pop->on_meta("gluttony");
    pop->on_menu(static_cast<int>(pop->menu_list().size()) - 1);  // a place left open
    // The handler is called directly, without regard to the button's state, so it has to refuse an
    // incomplete proposal by itself.
    pop->on_start();
    EXPECT_EQ(sent, 0);
    pop->on_meta(game::AscensionPop::tbd());
    pop->on_menu(0);  // greed, the first free sin
    pop->on_start();  // timeline 3's sins are not beaten yet
    EXPECT_EQ(sent, 0);
    // Meets the one condition still lacking; the proposal has been complete since greed was put
    // in.
    ready_to_ascend();
    pop->on_start();
    EXPECT_EQ(sent, 1);
    // Only the first place was swapped, from gluttony to greed; lust and pride are the proposal's
    // own. The first sin in the list also becomes current.
    EXPECT_EQ(a.next_bosses, (Sins{"greed", "lust", "pride"}));
    EXPECT_EQ(a.current, "greed");
    EXPECT_EQ(a.transition_scene, Ascensions::Transitions::ASCENSION);
}

// The fill is half the ball plus half the progress: wave 100 of 200 is a progress of 0.5 and gives
// 0.5 + 0.25 = 0.75. Beyond the goal it stops at 1.0, as wave 450 shows.
TEST_F(AscensionScreensTest, TheGoalFillsTheBallFromHalfToFull) {
    auto* pop = hud->make_child<game::TimelinePop>();
    end_frame();
    svc().difficulty.max_reached_wave = 100;
    pop->pop();
    tree.run_for(0.5, FRAME);
    EXPECT_DOUBLE_EQ(pop->goal_progress(), 0.5);
    EXPECT_DOUBLE_EQ(pop->ball_fill(), 0.75);
    EXPECT_TRUE(has(pop->goal_text()->text(), "200"));
    svc().difficulty.max_reached_wave = 450;
    pop->refresh();
    EXPECT_DOUBLE_EQ(pop->ball_fill(), 1.0);

    a.ascension = 3;
    a.bosses = {{"13", "wrath"}, {"14", "sloth"}};
    // One of two sins beaten gives 0.5. The reached wave is still 450, so a progress taken from
    // the wave would show a full ball instead.
    a.defeated_bosses = {"wrath"};
    pop->refresh();
    EXPECT_DOUBLE_EQ(pop->goal_progress(), 0.5);
    EXPECT_DOUBLE_EQ(pop->ball_fill(), 0.75);
    const std::string goal = pop->goal_text()->text();
    EXPECT_EQ(std::count(goal.begin(), goal.end(), '\n'), 2);  // the goal line, then one per sin
    EXPECT_FALSE(pop->new_world_row()->is_visible());
    // With no sins to count and no wave reached the progress is 0, which leaves the ball at its
    // lower end of one half.
    a.bosses.clear();
    svc().difficulty.max_reached_wave = 0;
    pop->refresh();
    EXPECT_DOUBLE_EQ(pop->ball_fill(), 0.5);
}

TEST_F(AscensionScreensTest, TheFirstBallLevelIsFreeAndTheNextShowsItsBasePriceAndBoosts) {
    auto* pop = open<game::TimelinePop>();
    // At ball level 0 each currency shows a price of 0, so even an empty wallet can pay for the
    // first level.
    for (const auto& [currency, base] : Ascensions::BALL_COST) EXPECT_EQ(pop->price_text(std::string(currency)), "0");
    EXPECT_FALSE(pop->upgrade_button()->disabled());
    EXPECT_FALSE(has(pop->ball_text()->text(), "Lv."));
    pop->on_upgrade();
    EXPECT_EQ(a.ball_level, 1);
    // The expected text comes from the game's own number(), so the check holds whatever notation
    // it uses for large numbers.
    EXPECT_EQ(pop->price_text("ruby"), svc().global.number(500.0));
    EXPECT_EQ(pop->price_text("gold"), svc().global.number(500000.0));
    // The first level cost nothing and nothing was earned, so the base prices are out of reach.
    EXPECT_TRUE(pop->upgrade_button()->disabled());
    const std::string text = pop->ball_text()->text();
    EXPECT_TRUE(has(text, "Lv.1"));
    // Name, "won't reset", the level, a blank line, then one line per boost.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + static_cast<long>(Ascensions::BALL_BOOSTS.size()));
    log.prints();
}

TEST_F(AscensionScreensTest, TheBallTakesAllFourPricesOrNone) {
    a.ball_level = 1;
    game::Currencies& wallet = svc().currencies;
    wallet.modify("gold", 500000.0, false, {}, false);
    wallet.modify("paper", 100000.0, false, {}, false);
    wallet.modify("hero_coin", 1000.0, false, {}, false);
    // The price at level 1 is 500 rubies, so this is one short while the other three currencies
    // match their prices exactly.
    wallet.modify("ruby", 499.0, false, {}, false);
    auto* pop = open<game::TimelinePop>();
    EXPECT_TRUE(pop->upgrade_button()->disabled());
    // A button left enabled by an older test of the wallet must not pay three prices of four.
    pop->upgrade_button()->set_disabled(false);
    pop->on_upgrade();
    EXPECT_EQ(a.ball_level, 1);
    // All four balances have to be checked before the first is charged; paying one by one until a
    // price fails would have taken gold or others already.
    EXPECT_EQ(wallet.gold(), 500000.0);
    EXPECT_EQ(wallet.paper(), 100000.0);
    EXPECT_EQ(wallet.hero_coin(), 1000.0);
    EXPECT_EQ(wallet.ruby(), 499.0);
    EXPECT_TRUE(pop->upgrade_button()->disabled());

    wallet.modify("ruby", 1.0, false, {}, false);
    // No refresh() was called in between, so the popup itself has to follow changes of the wallet.
    EXPECT_FALSE(pop->upgrade_button()->disabled());
    pop->on_upgrade();
    EXPECT_EQ(a.ball_level, 2);
    // Each balance held exactly one price, so zero everywhere means that all four were charged,
    // and once.
    for (const char* c : {"gold", "paper", "hero_coin", "ruby"}) EXPECT_EQ(wallet.balance(c), 0.0) << c;
    log.prints();
}

TEST_F(AscensionScreensTest, ASavedWorldOffersTheNewWorldThroughItsPopup) {
    a.ascension = 5;
    a.bosses = {{"18", "maou"}};
    a.defeated_bosses = {"maou"};
    auto* timeline = open<game::TimelinePop>();
    // The row appears once the last timeline's sin is beaten; the goal test above finds it hidden
    // in timeline 3.
    EXPECT_TRUE(timeline->new_world_row()->is_visible());
    int asked = 0;
    timeline->new_world.connect([&] { ++asked; });
    timeline->on_start_new_world();
    EXPECT_EQ(asked, 1);
    // Besides sending the signal, the handler leaves in Ascensions which scene has to play next
    // and for what.
    EXPECT_EQ(a.current, Ascensions::START_NEW_WORLD);
    EXPECT_EQ(a.transition_scene, Ascensions::Transitions::NEW_WORLD);

    auto* world = open<game::NewWorldPop>();
    EXPECT_EQ(world->text()->text(), a.create_new_world_text());
    int started = 0;
    world->new_world.connect([&] { ++started; });
    world->on_start();
    // Gives the popup time to close, as it hides itself after the start.
    tree.run_for(0.5, FRAME);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(world->is_visible());
}

// save_the_world is capped at 6: level 7 is shown as 6 with the MAX mark, while level 6 itself
// goes without it. Greed shows 9 uncapped. No level appears at 0 or before a new world.
TEST_F(AscensionScreensTest, BadgeTitlesShowTheLevelOnlyAfterANewWorldAndCapIt) {
    const Ascensions::Badge& stw = a.BADGES.at("save_the_world");
    const Ascensions::Badge& greed = a.BADGES.at("greed");
    struct Case {
        const Ascensions::Badge* row;
        int level;
        bool after_new_world;
        const char* tail;
    };
    const Case cases[] = {
        {&stw, 7, true, " Lv.6(MAX)"},
        {&stw, 6, true, " Lv.6"},
        {&greed, 9, true, " Lv.9"},
        {&greed, 1, false, ""},
        {&greed, 0, true, ""},
    };
    for (const Case& c : cases) {
        const std::string title = game::BadgeItem::title(*c.row, c.level, c.after_new_world);
        const std::string tail = c.tail;
        // The bracket added to the tail is the start of the closing tag; without it " Lv.6" would
        // also be found in " Lv.6(MAX)".
        if (tail.empty()) EXPECT_FALSE(has(title, "Lv.")) << title;
        else EXPECT_TRUE(has(title, tail + "[")) << title;  // the tail ends the bold title
        EXPECT_EQ(has(title, "(MAX)"), has(tail, "(MAX)")) << title;
    }
}

TEST_F(AscensionScreensTest, BadgeListGreysUnearnedBadgesAndHidesTheDragonUntilTheWorldIsSaved) {
    a.new_world = 1;
    a.badges = {{"greed", 2}};
    auto* pop = open<game::BadgesPop>();
    ASSERT_EQ(pop->items().size(), Ascensions::BADGE_ORDER().size());
    // Proves the order that the picks by position below depend on: greed first, envy second, the
    // dragon last.
    for (std::size_t i = 0; i < pop->items().size(); ++i) EXPECT_EQ(pop->items()[i]->key(), Ascensions::BADGE_ORDER()[i]);
    const game::BadgeItem* greed = pop->items()[0];
    const game::BadgeItem* envy = pop->items()[1];
    const game::BadgeItem* dragon = pop->items().back();
    EXPECT_EQ(greed->level(), 2);
    EXPECT_TRUE(has(greed->label()->text(), "Lv.2"));
    // Envy has no entry in a.badges, so its text is masked and its icon tinted.
    EXPECT_TRUE(has(envy->label()->text(), "????"));
    EXPECT_EQ(envy->icon()->self_modulate(), game::BadgeItem::LOCKED_TINT);
    EXPECT_NE(greed->icon()->self_modulate(), game::BadgeItem::LOCKED_TINT);
    EXPECT_FALSE(dragon->is_visible());
    a.defeated_bosses = {"maou"};
    pop->hide_pop();
    tree.run_for(0.5, FRAME);
    // The dragon must be visible as soon as pop() returns; no frames are played before the check.
    pop->pop();
    EXPECT_TRUE(dragon->is_visible());
}

}  // namespace
