/*
 * Drives the card-choice popup through its whole life: cards slide in, the middle one is selected,
 * a roulette may run, a card is confirmed, the popup slides out and the choice is reported. Two
 * popups share one layer, which lets a test open the second from a signal of the first and check
 * that the battle stays paused. Research rows and the run_auto flag decide whether the roulette
 * starts, and they have to be set before the cards are shown. Tests step frame by frame where
 * timing matters and run for a longer stretch where something must not happen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/texture_table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/bg.hpp"
#include "game/ui/card.hpp"
#include "game/core/cut_icon.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/info_pop.hpp"
#include "popup_fixture.hpp"

namespace {

using game::Choices;
using game::ChoiceRecord;
using game::svc;

// Builds n records with distinguishable texts. The default of -1 for the excluded card equals no
// index, so no record is marked.
std::vector<ChoiceRecord> records(int n = 3, int excluded = -1) {
    std::vector<ChoiceRecord> out;
    for (int i = 0; i < n; ++i) {
        ChoiceRecord r;
        r.info = "CARD_" + std::to_string(i);
        r.exclude = i == excluded;
        out.push_back(r);
    }
    return out;
}

class ChoicesTest : public game::fakes::PopupTest {
protected:
    // Both popups are built into the layer before it is handed over. Ownership moves to the
    // fixture through place, and the raw pointers stay usable because the objects themselves do
    // not move. Choices of either popup land in the same list, so its order also tells which came
    // first.
    ChoicesTest() {
        auto owned = std::make_unique<game::PopupLayer>();
        wave = owned->make_child<Choices>("WaveChoices");
        hero = owned->make_child<Choices>("HeroChoices");
        wave->show_choose_later = true;
        hero->play_extra = true;
        layer = place(std::move(owned));
        for (Choices* c : {wave, hero}) c->choose.connect([this](int i) { chosen.push_back(i); });
    }

    // The research that runs the roulette for t seconds.
    void research(double t) {
        svc().global_tree.set_row("unlock_auto_choose", {1.0, 0.0, false});
        // The row holds what is left of five seconds, so a roulette of 2 s is stored as 3.0 and
        // the full one of 5 s as 0.0.
        svc().global_tree.set_row("auto_choose", {5.0 - t, 0.0, false});
    }
    // Frames until the slide-in has ended (the middle card is then selected). The Hide toggle is
    // enabled there and only there; Confirm follows the selection.
    void slide_in(Choices* c) {
        // The limit of 120 frames keeps a slide-in that does not end from hanging the test; the
        // checks after it then fail instead.
        for (int f = 0; f < 120 && c->hide_button()->disabled(); ++f) tree.step(FRAME);
    }

    game::PopupLayer* layer = nullptr;
    Choices* wave = nullptr;
    Choices* hero = nullptr;
    std::vector<int> chosen;
};

TEST_F(ChoicesTest, RouletteTimingFollowsItsSlowingWaits) {
    struct Case {
        double t;
        int steps;
        double first_wait, confirmed_after;
    };
    // The step count grows by 8 for each second on top of 8, so T = 1 gives 16 and T = 5 gives 48.
    // The confirmation comes a little later than T itself.
    const Case cases[] = {{1, 16, 0.0359, 1.106}, {2, 24, 0.0344, 2.174}, {3, 32, 0.0272, 3.237},
                          {4, 40, 0.0200, 4.300}, {5, 48, 0.0142, 5.364}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Choices::step_count(c.t), c.steps);
        EXPECT_NEAR(Choices::first_wait(c.t), c.first_wait, 5e-5);
    }
    // The confirmation, in game time after the slide-in, at x1 and (for T = 2) at x2.
    struct Run {
        double t, speed, expected;
    };
    for (const Run& r : {Run{1, 1, 1.106}, Run{2, 1, 2.174}, Run{3, 1, 3.237}, Run{4, 1, 4.300}, Run{5, 1, 5.364},
                         Run{2, 2, 2.174}}) {
        // Packs both inputs into one number for the failure message: 12 stands for T = 2 at x1 and
        // 22 for T = 2 at x2.
        SCOPED_TRACE(r.t + r.speed * 10);
        research(r.t);
        svc().global.set_speed_scale(r.speed);
        wave->run_auto = true;
        wave->show_cards("CHOOSE_WAVE_COMPLETE_REWARD", records(), 2);
        slide_in(wave);
        ASSERT_TRUE(wave->roulette_running());
        double game_time = 0.0;
        // The cap of 8 s of game time lies above the longest expected run of 5.364 s, so the loop
        // also ends if no confirmation comes.
        while (!wave->selected && game_time < 8.0) {
            tree.step(FRAME);
            // One real frame covers speed times as much game time. At x2 the roulette therefore
            // takes half the real frames but the same game time.
            game_time += FRAME * r.speed;
        }
        // The two bounds leave a window one frame wide, because the confirmation can be seen no
        // earlier than the first frame at or after the expected moment. The 1e-3 absorbs the
        // rounding of the expected values.
        EXPECT_GE(game_time, r.expected - 1e-3);
        EXPECT_LT(game_time, r.expected + FRAME * r.speed + 1e-3);
        // The choice is reported as the popup leaves, so the slide-out has to run before the list
        // is read.
        run(0.5);
        EXPECT_FALSE(wave->is_visible());
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back(), 2) << "lands on the pre-selected card";
    }
}

TEST_F(ChoicesTest, RouletteStepsNeverRepeatAndTheLastAvoidsThePreviousAndTheExcludedCard) {
    research(1);
    wave->run_auto = true;
    int previous = 0;  // the first step of the first roulette is never the left card
    for (int opening = 0; opening < 14; ++opening) {
        SCOPED_TRACE(opening);
        // Even openings fix the final card and odd ones exclude a card instead. Over the 14
        // openings each of the three cards is the fixed one and the excluded one at least twice:
        // opening 4 lands on 4 % 3 = 1, opening 5 excludes (5 / 2) % 3 = 2.
        const bool preset = opening % 2 == 0;
        const int final = preset ? opening % 3 : -1;
        const int excluded = preset ? -1 : (opening / 2) % 3;
        wave->show_cards("T", records(3, excluded), final);
        slide_in(wave);
        EXPECT_EQ(wave->current_choice(), 1);
        std::vector<int> steps;
        int seen = 0;
        // Steps of 1 ms are far shorter than the first wait of about 36 ms at T = 1, so two
        // roulette steps do not fall into one tick and none is missed.
        for (int f = 0; f < 3000 && !wave->selected; ++f) {
            tree.step(0.001);
            // The counter marks a step even if the same card were selected again. Watching the
            // selection alone would hide exactly the repeat this test looks for.
            if (wave->choose_count > seen) {
                seen = wave->choose_count;
                steps.push_back(wave->current_choice());
            }
        }
        ASSERT_EQ(steps.size(), 16u);
        // The loop leaves out the last step, which has its own rules below: a fixed card must be
        // reached whatever came before it. The first step is compared with the card on which the
        // previous opening ended.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i)
            EXPECT_NE(steps[i], i == 0 ? previous : steps[i - 1]) << "step " << i;
        const int last = steps.back();
        if (preset) {
            EXPECT_EQ(last, final);
        } else {
            EXPECT_NE(last, steps[steps.size() - 2]);
            EXPECT_NE(last, excluded);
        }
        previous = last;
        run(0.5);
        EXPECT_EQ(chosen.back(), last);
    }
}

TEST_F(ChoicesTest, WithoutRouletteTheMiddleCardIsSelectedAndNothingElseHappens) {
    struct Case {
        bool research, run_auto;
    };
    // The order of the cases matters. The research set for the second case is not taken back, so
    // the case without research has to come first.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        chosen.clear();
        if (c.research) research(3);
        wave->run_auto = c.run_auto;
        wave->show_cards("T", records());
        slide_in(wave);
        tree.step(FRAME);
        EXPECT_EQ(wave->current_choice(), 1);
        EXPECT_EQ(wave->current_card(), wave->card(1));
        EXPECT_TRUE(wave->card(1)->outlined());
        EXPECT_FALSE(wave->roulette_running());
        // Seven seconds is longer than the longest roulette, so a hidden one would have confirmed
        // a card by now.
        run(7.0);
        EXPECT_TRUE(wave->is_visible());
        EXPECT_TRUE(chosen.empty());
        wave->confirm();
        run(0.5);
        EXPECT_EQ(chosen, (std::vector<int>{1}));
    }
}

TEST_F(ChoicesTest, AnyTouchStopsTheRouletteForTheOpening) {
    research(2);
    wave->run_auto = true;
    // A card clicked during the slide-in gives way to the middle card, and no roulette starts.
    wave->show_cards("T", records());
    tree.step(FRAME);
    wave->click_card(0);
    slide_in(wave);
    tree.step(FRAME);
    EXPECT_EQ(wave->current_choice(), 1);
    EXPECT_FALSE(wave->roulette_running());
    wave->confirm();
    run(0.5);

    // A touch on the area outside the cards during the roulette.
    wave->show_cards("T", records());
    slide_in(wave);
    // 0.3 s is well inside the 2.174 s that this roulette needs, so the touch meets it while it is
    // still stepping.
    run(0.3);
    ASSERT_TRUE(wave->roulette_running());
    touch({60.0f, 300.0f});
    EXPECT_FALSE(wave->roulette_running());
    EXPECT_TRUE(wave->chooser_stopped);
    // Waits beyond the time at which the roulette would have confirmed, to show that it was
    // stopped and not just delayed.
    run(5.0);
    EXPECT_FALSE(wave->selected);
    // The card on which the roulette was stopped is not fixed by the test, so it is read before
    // the click and compared with the reported one.
    const int shown = wave->current_choice();
    click(wave->confirm_button()->screen_rect().center());
    run(0.5);
    EXPECT_EQ(chosen, (std::vector<int>{1, shown}));
}

TEST_F(ChoicesTest, ConfirmsOncePerOpeningAndAChooseKeyConfirmsItsOwnCard) {
    wave->show_cards("T", records());
    slide_in(wave);
    tree.step(FRAME);
    const engine::Vec2 middle = wave->card(1)->to_screen(wave->card(1)->size() * 0.5f);
    // The choose key of the right card: that card is reported, from the centre of the card that
    // was selected, since the new selection shows at the end of the frame.
    key('3');
    EXPECT_TRUE(wave->selected);
    EXPECT_FLOAT_EQ(wave->current_center.x, middle.x);
    EXPECT_FLOAT_EQ(wave->current_center.y, middle.y);
    // The opening already has its choice, so neither this call nor the click on the button may add
    // another. The list below would otherwise hold more than the one 2.
    wave->confirm();
    click(wave->confirm_button()->screen_rect().center());
    run(0.5);
    EXPECT_EQ(chosen, (std::vector<int>{2}));

    // A double-click on a card confirms it; the second click of a pair does not confirm twice.
    wave->show_cards("T", records());
    slide_in(wave);
    const engine::Vec2 left = wave->card(0)->screen_rect().center();
    click(left);
    tree.step(FRAME);
    click(left, true);
    click(left, true);
    run(0.5);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(ChoicesTest, TheArrowKeysMoveTheSelectionRound) {
    wave->show_cards("T", records());
    slide_in(wave);
    tree.step(FRAME);
    // Starts from the middle card, index 1: right goes to 2, right again wraps to 0, and left
    // wraps back to 2.
    key(engine::key::kRight);
    EXPECT_EQ(wave->current_choice(), 2);
    key(engine::key::kRight);
    EXPECT_EQ(wave->current_choice(), 0);
    key(engine::key::kLeft);
    EXPECT_EQ(wave->current_choice(), 2);
    // With nothing selected, left steps from -1 to -2, which wraps to 1 over three cards.
    wave->set_current_choice(-1);
    key(engine::key::kLeft);
    EXPECT_EQ(wave->current_choice(), 1);
}

TEST_F(ChoicesTest, ChooseComesBeforeResumeSoAChainedPickKeepsTheBattlePaused) {
    svc().global.in_battle = true;
    std::vector<std::string> order;
    // Opening the hero popup inside this handler is the point of the test. The second popup takes
    // hold of the pause before the first lets go, so the battle does not run for a moment between
    // them.
    wave->choose.connect([&](int) {
        order.push_back(paused() ? "choose while paused" : "choose");
        hero->show_cards("CHOOSE_A_NEW_HERO", records());  // the wave reward "hero"
    });
    wave->pause_over.connect([&] { order.push_back("pause_over"); });
    wave->show_cards("T", records());
    slide_in(wave);
    wave->confirm();
    run(0.5);
    // The wave popup reports the end of its own pause although the tree is still paused, since the
    // hero popup now holds it. The pause ends when that one closes too.
    EXPECT_EQ(order, (std::vector<std::string>{"choose while paused", "pause_over"}));
    EXPECT_TRUE(hero->is_visible());
    EXPECT_TRUE(paused());
    slide_in(hero);
    hero->confirm();
    run(0.5);
    EXPECT_FALSE(paused());

    // Refresh: the popup slides out, refresh follows hide_pop, and new cards opened at once on
    // the same popup keep the battle paused.
    std::vector<std::string> events;
    // Connected only now, so that the closing of the hero popup above does not appear among the
    // events.
    hero->hide_pop_signal.connect([&] { events.push_back("hide_pop"); });
    hero->refresh.connect([&] {
        events.push_back("refresh");
        hero->show_cards("CHOOSE_A_NEW_HERO", records());
    });
    hero->set_show_refresh(true);
    hero->show_cards("CHOOSE_A_NEW_HERO", records());
    slide_in(hero);
    click(hero->refresh_button()->screen_rect().center());
    run(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"hide_pop", "refresh"}));
    EXPECT_TRUE(hero->is_visible());
    EXPECT_TRUE(paused());
    slide_in(hero);
    EXPECT_EQ(hero->current_choice(), 1);
}

TEST_F(ChoicesTest, ChooseLaterDuringTheSlideInLeavesWithoutAChoice) {
    svc().global.in_battle = true;
    research(1);
    wave->run_auto = true;
    wave->show_cards("T", records(), 0);
    // Six frames are fewer than the slide-in needs, so the click arrives while the cards are still
    // moving.
    for (int f = 0; f < 6; ++f) tree.step(FRAME);
    ASSERT_TRUE(wave->choose_later_button()->is_visible());
    click(wave->choose_later_button()->screen_rect().center());
    // The roulette of about 1.1 s would have confirmed a card long before these 3 s are over, had
    // the abandoned slide-in still started it.
    run(3.0);
    EXPECT_FALSE(wave->is_visible());
    EXPECT_FALSE(wave->roulette_running());
    EXPECT_TRUE(wave->hide_button()->disabled()) << "the slide-in was given up, not finished";
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(paused());
}

TEST_F(ChoicesTest, NeitherTheCancelKeyNorATapOutsideClosesIt) {
    wave->show_cards("T", records());
    // The slide-in is finished first, so that the inputs are refused by a fully open popup and not
    // merely lost during the animation.
    slide_in(wave);
    key(engine::key::kEscape);
    touch({1075.0f, 570.0f});
    run(0.5);
    EXPECT_TRUE(wave->is_visible());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoicesTest, HidingDimsTheCardsAndLowersTheBackdrop) {
    std::vector<bool> hidings;
    wave->hiding.connect([&](bool b) { hidings.push_back(b); });
    wave->show_cards("T", records());
    slide_in(wave);
    // Drops what was reported during the opening, so the list holds just the hide and the restore.
    hidings.clear();
    click(wave->hide_button()->screen_rect().center());
    EXPECT_TRUE(wave->is_hiding());
    EXPECT_FLOAT_EQ(wave->row()->opacity(), 0.05f);
    // The opacity changes at once, while the blur is animated and needs this time to reach its
    // lower value.
    run(0.3);
    EXPECT_FLOAT_EQ(layer->bg()->blur(), game::Bg::LESS_BLUR);
    wave->click_card(0);  // restores
    EXPECT_FALSE(wave->is_hiding());
    EXPECT_FALSE(wave->hide_button()->is_pressed());
    run(0.3);
    EXPECT_FLOAT_EQ(layer->bg()->blur(), layer->bg()->full_blur);
    EXPECT_EQ(hidings, (std::vector<bool>{true, false}));
}

TEST_F(ChoicesTest, CardsShowTheirRecordAndTheirKeywordLinksOpenTheTooltip) {
    std::vector<ChoiceRecord> r = records();
    // The record holds a plain link; the card wraps it in italics when it shows the text, as the
    // check below spells out.
    r[0].info = "Hits can [url=BURN]Burn[/url].";
    r[0].modulate = engine::Color{0.5f, 1.0f, 1.0f, 1.0f};
    r[0].color = {engine::ColorSwap{engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}}};
    wave->show_cards("T", r);
    game::Card* c = wave->card(0);
    EXPECT_EQ(c->text()->text(), "Hits can [i][url=BURN]Burn[/url][/i].");
    EXPECT_FLOAT_EQ(c->picture()->modulate().r, 0.5f);
    EXPECT_EQ(c->color_swaps().size(), 1u);
    EXPECT_TRUE(wave->card(1)->color_swaps().empty());
    c->text()->meta_clicked.emit("BURN");
    EXPECT_TRUE(svc().info_pop.is_visible());
    EXPECT_EQ(svc().info_pop.text_label()->text(), "BURN_TOOLTIP");
    // Confirming a card closes the tooltip.
    slide_in(wave);
    run(0.4);
    wave->confirm();
    run(0.4);
    EXPECT_FALSE(svc().info_pop.is_visible());

    // An index beyond the faces is ignored and leaves the face as it was, whereas 3 is accepted.
    c->set_face(7);
    EXPECT_EQ(c->face(), 0);
    c->set_face(3);
    EXPECT_EQ(c->face(), 3);
}

TEST_F(ChoicesTest, TheOutlinedPictureAnimatesAndPlaysItsExtraPartWhenNoRouletteRuns) {
    auto icon = std::make_shared<game::CutIcon>();
    // The sheet is 256 pixels wide with 8 frames, so each is 32 pixels wide. The first range
    // starts at 0 and the extra one takes over at 4, up to the frame count.
    icon->set_origin(engine::textures().load("art/ui/loading.png"), {256.0f, 32.0f});
    icon->set_hframes(8);
    icon->animated = true;
    icon->start = 0, icon->end = 4;
    icon->start2 = 4, icon->end2 = 8;
    std::vector<ChoiceRecord> r = records();
    // All three cards share this one icon object. The timer and the extra part must therefore
    // belong to each card's picture, or the cards that are not outlined would animate as well.
    for (ChoiceRecord& one : r) one.icon = icon;
    hero->show_cards("CHOOSE_A_NEW_HERO", r);
    slide_in(hero);
    tree.step(FRAME);
    EXPECT_TRUE(hero->card(1)->picture()->timer_running());
    EXPECT_TRUE(hero->card(1)->picture()->in_extra());
    EXPECT_FALSE(hero->card(0)->picture()->timer_running());
    hero->click_card(0);
    tree.step(FRAME);
    EXPECT_FALSE(hero->card(1)->picture()->in_extra());
    EXPECT_FALSE(hero->card(1)->picture()->timer_running());
    EXPECT_TRUE(hero->card(0)->picture()->in_extra());
}

TEST_F(ChoicesTest, BadCallsAreRefusedWithoutReadingPastTheRecords) {
    // Two records cannot fill three cards. The call is refused with a single error that names the
    // count, and the popup neither opens nor takes the pause.
    wave->show_cards("T", records(2));
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2 records"), std::string::npos);
    EXPECT_FALSE(wave->is_visible());
    EXPECT_FALSE(paused());

    // While the game quits the cards are filled and nothing opens.
    svc().global.quit();
    log.prints();
    wave->show_cards("T", records());
    EXPECT_EQ(wave->card(2)->text()->text(), "CARD_2");
    EXPECT_FALSE(wave->is_visible());
}

}  // namespace
