/*
 * Exercises the HUD as a whole: speed steps, bars, popups, the damage panel, toasts, panels,
 * dialogues and backups. Each test gets a new UI from the fixture, brings the shared services
 * behind svc() into the wanted state, then calls the UI or clicks on it and lets time pass with
 * run(). Results are read from the widgets, from the signals the UI sends and from the services.
 * The order of the set-up counts: tests set the battle flag and the research before they call
 * setup_game_speed() or refresh the panels. The teardown fails a test on logged errors other than
 * the mode line's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/os/os.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/file_dialog.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/achievements.hpp"
#include "game/progression/global_tree.hpp"
#include "game/core/colors.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/team_manager.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/dialogue.hpp"
#include "game/ui/team_widget.hpp"
#include "game/ui/weather_panel.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/damage_info.hpp"
#include "game/ui/damage_info_item.hpp"
#include "game/ui/material_drop.hpp"
#include "game/ui/notification.hpp"
#include "game/ui/notification_pop.hpp"
#include "game/ui/segment.hpp"
#include "game/ui/terms_pop.hpp"
#include "game/ui/ui.hpp"
#include "popup_fixture.hpp"

namespace game {
namespace {

// Hangs one UI on its own canvas layer and starts each test with the debug display off. battle()
// only assigns the flag, so tests that need the HUD's battle view call switch_to(true) as well. A
// test reaches the game state through svc() and the widgets through `ui`, which the scene tree
// owns.
class HudTest : public fakes::PopupTest {
protected:
    void SetUp() override {
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        canvas->set_layer(10);
        ui = canvas->make_child<UI>();
        svc().global.show_debug = false;  // debug speeds only where a test turns them on
        svc().global.debug_index = 0;
        end_frame();
    }
    // The weather panel's text, for the tests that show it.
    void weather_texts() {
        // The two gaps in the text are filled by the panel, which is how day and night come out as
        // different texts. The research row and the setting below are needed too, as the panel
        // stays hidden if either is off.
        ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nWEATHER_TEXT,%s %s\n", "test").ok());
        // The table goes into the engine's shared translations, not into the UI, so this flag has
        // TearDown clear it again.
        translated_ = true;
        svc().global_tree.set_row("season", {1.0, 0.0, false});
        svc().global.weather_panel = true;
        ui->refresh_weather();
    }
    void TearDown() override {
        // Without translation tables the run's mode line formats an untranslated key, which the
        // text formatter reports; that report is the mode line's, not the HUD's.
        for (const std::string& e : log.errors())
            if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
        if (translated_) engine::translations().clear();
        PopupTest::TearDown();
    }
    bool translated_ = false;
    void battle(bool on = true) { svc().global.in_battle = on; }
    // The research speed on (above 1) or off.
    double research_speed() {
        // Returns the factor that results from the boost, so that tests compare labels with the
        // real value and not with a fixed number.
        svc().all_boosts.add_boost(Boosts::GAME_SPEED, 1.0);
        return svc().all_boosts.game_speed();
    }
    // Steps right once for each entry of the list and notes the label after each step. The result
    // therefore begins with the step after the current one and ends with the step it started from.
    std::vector<std::string> labels_of_steps() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ui->speed_steps().size(); ++i) {
            ui->next_speed(true, 1);
            out.push_back(ui->speed_label()->text());
        }
        return out;
    }
    UI* ui = nullptr;
};

std::vector<ChoiceRecord> three_cards() {
    std::vector<ChoiceRecord> cards(3);
    for (auto& c : cards) c.info = "card";
    return cards;
}

// ---- Speed and pause ---------------------------------------------------------------------------

TEST_F(HudTest, WhilePausedTheSpeedArrowsTheMenuAndTheHomeButtonStillAnswer) {
    // The window takes the design's own 1080 x 576, so the layout is unscaled while the test
    // clicks on controls by their place on the screen.
    gui().set_window_size({1080.0f, 576.0f});
    battle();
    ui->switch_to(true);
    ui->setup_game_speed();
    run(0.1);
    // Finds the control anew for each click. A missing one gives a point outside the window, so
    // the click misses and the next check fails, where a null pointer would end the whole run.
    auto centre = [this](const char* name) {
        auto* c = dynamic_cast<engine::Control*>(ui->find_child(name, true));
        return c ? c->screen_rect().center() : engine::Vec2{-1.0f, -1.0f};
    };
    // Without a research speed the list is pause, x1: x1 steps right onto the pause.
    click(centre("Right"));
    ASSERT_TRUE(paused());
    EXPECT_EQ(ui->current_speed_index, UI::PAUSE_INDEX);
    click(centre("Right"));
    EXPECT_FALSE(paused());
    EXPECT_EQ(ui->speed_label()->text(), "×1");
    // With only two entries both arrows lead to the other one: left from index 1 gives 0, the
    // pause.
    click(centre("Left"));
    ASSERT_TRUE(paused());
    click(centre("Left"));  // from the pause, left wraps to the last step
    EXPECT_FALSE(paused());
    click(centre("Right"));
    ASSERT_TRUE(paused());
    // The home button opens its confirmation over the paused battle; closing it resumes at x1.
    click(centre("Home"));
    run(0.5);
    ASSERT_TRUE(ui->back_confirm_pop()->is_visible());
    key(engine::key::kEscape);
    run(0.5);
    EXPECT_FALSE(ui->back_confirm_pop()->is_visible());
    EXPECT_FALSE(paused());
    EXPECT_EQ(ui->current_speed_index, 1);
    // The wave's time bar stands still while the battle is paused.
    ui->show_wave_ratio(2.0);
    run(0.5);
    click(centre("Right"));
    ASSERT_TRUE(paused());
    // Read once the pause has begun and compared exactly later, so even one frame of movement
    // during the next second fails the test.
    const double held = ui->wave_time_bar()->value();
    run(1.0);
    EXPECT_DOUBLE_EQ(ui->wave_time_bar()->value(), held);
}

TEST_F(HudTest, SpeedStepsWrapBothWaysAndLabelTheSpeed) {
    battle();
    const double research = research_speed();
    ASSERT_GT(research, 1.0);
    ui->setup_game_speed();
    // The list here is the pause at 0, ×1 at 1 and the research speed at 2. The steps below go 1,
    // 2, 0 and back to 2, so both wraps are covered.
    EXPECT_EQ(ui->current_speed_index, 1);
    EXPECT_EQ(ui->speed_label()->text(), "×1");
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->speed_label()->text(), "×" + svc().global.number(research, false));
    EXPECT_EQ(svc().global.speed_scale(), research);
    EXPECT_EQ(ui->speed_index, 2);
    ui->next_speed(true, 1);  // from the last step to the pause step
    EXPECT_EQ(ui->current_speed_index, UI::PAUSE_INDEX);
    EXPECT_EQ(ui->speed_label()->text(), "");
    EXPECT_TRUE(paused());
    EXPECT_EQ(svc().global.speed_scale(), research);  // a pause keeps the speed it stands on
    ui->next_speed(true, -1);  // left from the pause step gives the last step
    EXPECT_EQ(ui->current_speed_index, 2);
    EXPECT_FALSE(paused());
}

TEST_F(HudTest, DebugModeOffersTheEightTestSpeeds) {
    debug_display_on();
    svc().global.debug_index = 1;
    battle();
    ui->setup_game_speed();
    ASSERT_EQ(ui->speed_steps().size(), 10u);
    // The pause sits at 0, the plain ×1 at 1 and the eight test speeds at 2 to 9. Ten steps from
    // index 1 visit 2 to 9, then 0, then 1 again, so ×1 appears twice and the pause's blank label
    // comes just before the last one.
    EXPECT_EQ(labels_of_steps(), (std::vector<std::string>{"×0.10", "×0.25", "×0.50", "×1", "×1.50", "×2", "×3", "×5", "",
                                                           "×1"}));
    EXPECT_EQ(ui->speed_index, 1);  // debug steps are kept apart
    EXPECT_EQ(ui->speed_index_debug, 1);
    // A step may be larger than one: 1 - 2 = -1 wraps to 9, the last of the ten.
    ui->next_speed(true, -2);
    EXPECT_EQ(ui->speed_index_debug, 9);
}

TEST_F(HudTest, SpeedStepsAreRefusedOutsideABattleAndWhileBlocked) {
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, 1);
    battle();
    // A second reason to refuse, this time inside a battle. The step would have led to the pause,
    // so the index and the tree's pause state must both stay as they were.
    svc().global.slow_down(true);
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, 1);
    EXPECT_FALSE(paused());
    svc().global.slow_down(false);
    // The same call as before, now accepted, which shows that the two refusals came from the
    // missing battle and the slow-down and not from the step itself.
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, UI::PAUSE_INDEX);
}

TEST_F(HudTest, PauseStepShowsTheDamagePanelAndLeavingItHidesIt) {
    battle();
    // One record is needed, since without any the panel has no rows and its background stays
    // hidden.
    svc().analyzer.record_damage("Swipe", 10.0, 8.0);
    ui->setup_game_speed();
    ui->next_speed(true, -1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(ui->damage_info()->is_visible());
    EXPECT_EQ(ui->damage_info()->rows().size(), 1u);
    ui->next_speed(true, 1);
    run(0.5);
    EXPECT_FALSE(ui->damage_info()->is_visible());
    EXPECT_TRUE(ui->damage_info()->rows().empty());
    // Pausing again while the panel fades out brings it back for good.
    ui->next_speed(true, -1);
    ui->next_speed(true, 1);
    run(0.1);
    // This pause falls 0.1 s into the fade-out that the step before it began. If the end of that
    // fade still did its clean-up, the panel would be hidden and its rows gone within the 0.5 s
    // that follow.
    ui->next_speed(true, -1);
    run(0.5);
    EXPECT_TRUE(ui->damage_info()->is_visible());
    EXPECT_EQ(ui->damage_info()->rows().size(), 1u);
}

TEST_F(HudTest, ClosingAPopupEndsASpeedButtonPauseOnX1) {
    battle();
    ui->setup_game_speed();
    ui->next_speed(true, -1);
    ASSERT_TRUE(paused());
    ui->back_confirm_pop()->pop();
    run(0.5);
    // The popup was opened on top of a pause made by the speed step. Closing it has to lift that
    // pause and also move the index to ×1, or the label would go on showing the pause while the
    // battle runs.
    ui->back_confirm_pop()->hide_pop();
    run(0.5);
    EXPECT_FALSE(paused());
    EXPECT_EQ(ui->current_speed_index, 1);
    EXPECT_EQ(ui->speed_label()->text(), "×1");
}

TEST_F(HudTest, MiscSectionReadsBackSafeSpeedSteps) {
    struct Case {
        int stored, stored_debug;
        bool research;
        int speed_index, speed_index_debug;
    };
    ASSERT_LE(svc().all_boosts.game_speed(), 1.0);
    // Without research the list is only pause and ×1, so a stored 2 comes back as 1. With research
    // index 2 exists and is kept, while 9 is cut to it. A stored 0 would load straight into a
    // pause and becomes 1 in both fields. The debug index has its own list, so its 3 stands even
    // where the normal index is lowered.
    for (const Case& c : {Case{0, 0, false, 1, 1}, Case{2, 3, false, 1, 3}, Case{2, 1, true, 2, 1}, Case{9, 1, true, 2, 1}}) {
        // The boost stays on for the rest of the loop, so it is added once, and the cases without
        // research have to come first.
        if (c.research && svc().all_boosts.game_speed() <= 1.0) {
            ASSERT_GT(research_speed(), 1.0);
        }
        svc().saves.s(UI::SAVE_KEY, Json{{"speed_index", c.stored}, {"speed_index_debug", c.stored_debug}, {"terms_confirmed", true}});
        // The section alone: a whole load would read the research tree again and drop the speed.
        ui->load_misc();
        EXPECT_EQ(ui->speed_index, c.speed_index) << c.stored;
        EXPECT_EQ(ui->speed_index_debug, c.speed_index_debug) << c.stored_debug;
        EXPECT_TRUE(ui->terms_confirmed);
    }
    ui->speed_index = 2;
    svc().saves.save_all_signal.emit();
    // The fallback of 0 differs from the expected 2, so a section that was not written fails here
    // as well.
    EXPECT_EQ(svc().saves.l(UI::SAVE_KEY).value("speed_index", 0), 2);
    EXPECT_TRUE(ui->saving_indicator()->is_visible());
}

TEST_F(HudTest, AStoredStepPastTheListIsBroughtBackWhenApplied) {
    debug_display_on();
    svc().global.debug_index = 1;
    // Written straight into the field, past the checks of load_misc(), so setup_game_speed()
    // itself has to catch it. The list has ten steps, and 40 becomes the last index, 9.
    ui->speed_index_debug = 40;
    battle();
    ui->setup_game_speed();
    EXPECT_EQ(ui->current_speed_index, 9);
    EXPECT_EQ(ui->speed_label()->text(), "×5");
}

// ---- Displays -----------------------------------------------------------------------------------

TEST_F(HudTest, HpBarKeepsOffBothEndsUnlessExactlyThere) {
    // A ratio close to an end is held 0.02 away from it: 0.001 shows as 0.02 and 0.995 as 0.98.
    // Exactly 0 and 1 pass through, so the bar looks empty or full only when it is. Each value
    // gets 0.4 s for the bar to arrive before the exact comparison.
    for (auto [ratio, shown] : {std::pair{0.001, 0.02}, {0.995, 0.98}, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}}) {
        ui->show_hp(1234.4, ratio);
        run(0.4);
        EXPECT_DOUBLE_EQ(ui->hp_bar()->value(), shown) << ratio;
    }
    // The stored value is itself rounded to a whole number, not just the text: 1234.4 gives 1234
    // and 12.6 gives 13.
    EXPECT_EQ(ui->hp(), 1234.0);
    EXPECT_EQ(ui->hp_label()->text(), svc().global.number(1234.0, true, false));
    ui->set_hp(12.6);
    EXPECT_EQ(ui->hp(), 13.0);
}

TEST_F(HudTest, BossWaveGlowLoopsUntilTheNextWave) {
    Difficulty& d = svc().difficulty;
    int boss = 1;
    // Searches for the first boss wave instead of assuming its number. is_boss_wave() takes no
    // argument and answers for the wave set in Difficulty, hence set_wave() on each turn. The
    // limit ends a search that finds none, and the assertion after the loop then reports it.
    while (boss < 200) {
        d.set_wave(boss);
        if (d.is_boss_wave()) break;
        ++boss;
    }
    ASSERT_TRUE(d.is_boss_wave());
    ui->show_wave(boss);
    run(12.0);  // three loops of 3.8 s
    EXPECT_TRUE(ui->wave_glowing());
    // Difficulty is moved along with the number given to show_wave(), because the question whether
    // this is a boss wave is answered from there. The 1.5 s below give the glow time to end.
    d.set_wave(boss + 1);
    ASSERT_FALSE(d.is_boss_wave());
    ui->show_wave(boss + 1);
    run(1.5);
    EXPECT_FALSE(ui->wave_glowing());
    EXPECT_NEAR(ui->wave_bar()->value(), static_cast<double>(boss + 1) / d.max_wave(), 1e-9);
    log.warnings();
}

// ---- Popup hub ------------------------------------------------------------------------------------

TEST_F(HudTest, EndingABattleSendsGoBackWithItsCase) {
    std::vector<std::tuple<bool, bool, bool>> sent;
    ui->go_back.connect([&](bool r, bool c, bool q) { sent.emplace_back(r, c, q); });
    ui->on_summary_go_back();
    ui->on_summary_restart();
    ui->break_game();
    ui->break_game(true);
    // In call order: back from the summary, restart from the summary, plain break_game(),
    // break_game(true). The second flag is raised only by the two summary buttons and the third
    // only by break_game(true).
    EXPECT_EQ(sent, (std::vector<std::tuple<bool, bool, bool>>{
                        {false, true, false}, {true, true, false}, {false, false, false}, {false, false, true}}));
}

TEST_F(HudTest, QuittingInBattleKeepsTheRunAndTheBattleFlag) {
    std::vector<std::tuple<bool, bool, bool>> sent;
    ui->go_back.connect([&](bool r, bool c, bool q) { sent.emplace_back(r, c, q); });
    battle();
    svc().global.shut_down.emit();
    // The shutdown has already sent the one go_back. Switching with the second argument true must
    // add no other and must leave the battle flag raised.
    ui->switch_to(false, true);
    EXPECT_EQ(sent, (std::vector<std::tuple<bool, bool, bool>>{{false, false, true}}));
    EXPECT_TRUE(svc().global.in_battle);
}

TEST_F(HudTest, EndingABattleEmptiesToastsAndTheWaveTimeBar) {
    ui->notification_pop()->notify("one", false);
    ui->show_wave_ratio(5.0);
    run(1.0);
    // No time passes between this call and the checks, so the toast and the half-run bar have to
    // be cleared at once and not by the end of their own animations.
    ui->break_game();
    EXPECT_EQ(ui->notification_pop()->toast_count(), 0);
    EXPECT_EQ(ui->wave_time_bar()->value(), 0.0);
}

TEST_F(HudTest, TraitCardsAreNotShownWhileAPopupIsOpen) {
    battle();
    ui->back_confirm_pop()->pop();
    run(0.5);
    ui->show_choices("Ice Rat", {"A", "B", "C"}, three_cards());
    run(1.0);
    EXPECT_FALSE(ui->boost_choices()->is_visible());
    ui->back_confirm_pop()->hide_pop();
    run(0.5);
    // The same request with nothing open shows the cards, so the refusal above was due to the
    // popup and not to the battle or the cards.
    ui->show_choices("Ice Rat", {"A", "B", "C"}, three_cards());
    run(1.0);
    EXPECT_TRUE(ui->boost_choices()->is_visible());
}

TEST_F(HudTest, TraitCardsOfAHeroAreTheHubsAndTitledWithItsName) {
    battle();
    svc().heroes.add("Ice Rat", 1, false);
    std::unique_ptr<Hero> rat = svc().heroes.create_hero("Ice Rat");
    ASSERT_TRUE(rat);
    // This overload gets the hero but no cards, so the hub has to come up with them itself. The
    // title is compared with character_name(), not with the key the hero was created from.
    ui->show_choices(*rat, {"A", "B", "C"});
    run(1.0);
    ASSERT_TRUE(ui->boost_choices()->is_visible());
    EXPECT_NE(ui->boost_choices()->title_label()->text().find(rat->character_name()), std::string::npos);
    log.prints();
}

TEST_F(HudTest, TheCardsArrowKeysWorkOnlyInABattle) {
    battle(false);
    ui->switch_to(false);
    ui->show_wave_choices(three_cards(), 0);
    run(1.0);
    ASSERT_TRUE(ui->wave_choices()->is_visible());
    const int start = ui->wave_choices()->current_choice();
    key(engine::key::kRight);
    // The cards do open in the town; only the key is ignored there. The position is read
    // beforehand and not assumed, so the test doesn't depend on which card is chosen first.
    EXPECT_EQ(ui->wave_choices()->current_choice(), start);
    battle();
    ui->switch_to(true);
    ui->show_wave_choices(three_cards(), 0);
    run(1.0);
    const int before = ui->wave_choices()->current_choice();
    key(engine::key::kRight);
    // The remainder covers a start on the last of the three cards, from which right leads to the
    // first.
    EXPECT_EQ(ui->wave_choices()->current_choice(), (before + 1) % 3);
    log.prints();
}

TEST_F(HudTest, ChoicePopupsBecomeTheHudSignals) {
    std::vector<std::string> got;
    ui->choose_boost.connect([&](int i) { got.push_back("boost " + std::to_string(i)); });
    ui->choose_hero.connect([&](int i) { got.push_back("hero " + std::to_string(i)); });
    ui->choose_relic.connect([&](int i) { got.push_back("relic " + std::to_string(i)); });
    ui->wave_reward.connect([&](int i, engine::Vec2) { got.push_back("wave " + std::to_string(i)); });
    ui->start_choose_hero.connect([&] { got.push_back("refresh"); });
    // Refreshing the hero cards uses up this count: the one refresh below takes it from 2 to 1 and
    // is passed on as start_choose_hero.
    svc().difficulty.refresh_hero = 2;
    // The popups' signals are emitted directly, without opening anything, so only the wiring is
    // tested. The word in front of each number shows which HUD signal fired, and a crossed
    // connection would show up in the list.
    ui->boost_choices()->choose.emit(0);
    ui->hero_choices()->choose.emit(1);
    ui->relic_choices()->choose.emit(2);
    ui->wave_choices()->choose.emit(1);
    ui->hero_choices()->refresh.emit();
    EXPECT_EQ(got, (std::vector<std::string>{"boost 0", "hero 1", "relic 2", "wave 1", "refresh"}));
    EXPECT_EQ(svc().difficulty.refresh_hero, 1);
}

TEST_F(HudTest, ExtraButtonsOpenNothingInBattleAndAchievementStillClosesTheBuildingPopup) {
    auto* building = ui->popup_layer()->make_child<fakes::CountingPop>("BuildingPopup");
    auto* shop = ui->popup_layer()->make_child<fakes::CountingPop>("Shop");
    ui->set_building_popup(building);
    ui->set_extra_popup("SHOP", shop);
    end_frame();
    battle();
    building->show();
    ui->on_show_extra("SHOP");
    run(0.5);
    EXPECT_FALSE(shop->is_visible());
    EXPECT_TRUE(building->is_visible());
    battle(false);
    // No popup is registered under this key, yet the request still closes the building popup, and
    // does so before any frame has run.
    ui->on_show_extra("ACHIEVEMENT");
    EXPECT_FALSE(building->is_visible());
    building->show();
    // Outside a battle the same request that was ignored above opens the shop and closes the
    // building popup, so the two are not left open together.
    ui->on_show_extra("SHOP");
    run(0.5);
    EXPECT_TRUE(shop->is_visible());
    EXPECT_FALSE(building->is_visible());
    log.prints();
}

TEST_F(HudTest, BattleButtonStartsOnlyWhenNothingBlocks) {
    int starts = 0;
    ui->start_game.connect([&] { ++starts; });
    ui->on_battle_pressed();
    // The count stays at 1 from here on: the second press meets an open popup, the third a running
    // battle with the slow-down on.
    EXPECT_EQ(starts, 1);
    ui->back_confirm_pop()->pop();
    run(0.5);
    ui->on_battle_pressed();
    EXPECT_EQ(starts, 1);
    ui->back_confirm_pop()->hide_pop();
    run(0.5);
    battle();
    svc().global.slow_down(true);
    ui->on_battle_pressed();
    EXPECT_EQ(starts, 1);
}

TEST_F(HudTest, HomeConfirmationGrantsRetreatOnlyWhenTheBattleIsLeft) {
    std::vector<bool> give_ups;
    bool leave = false;
    // Plays the part of the run controller, which may refuse to leave. It runs inside the emit, so
    // by the time give_up returns the UI can look at in_battle and grant RETREAT only if the flag
    // has gone down.
    ui->give_up.connect([&](bool clear) {
        give_ups.push_back(clear);
        if (leave) svc().global.in_battle = false;
    });
    battle();
    auto retreat = [] {
        const auto& all = svc().achievements.achievements();
        // An achievement missing from the map counts as not earned.
        auto it = all.find("RETREAT");
        return it != all.end() && it->second;
    };
    ui->back_confirm_pop()->on_confirm.emit();  // refused by the run controller
    EXPECT_FALSE(retreat());
    leave = true;
    ui->back_confirm_pop()->on_confirm.emit();
    EXPECT_TRUE(retreat());
    EXPECT_EQ(give_ups, (std::vector<bool>{false, false}));
    EXPECT_TRUE(ui->back_confirm_pop()->accept_cancel);
}

TEST_F(HudTest, DecliningTheTermsQuitsWithoutSaving) {
    int confirmed = 0;
    ui->terms_confirmed_signal.connect([&] { ++confirmed; });
    int saves = 0;
    svc().saves.save_all_signal.connect([&] { ++saves; });
    ui->show_terms();
    run(0.5);
    EXPECT_TRUE(ui->terms_pop()->is_visible());
    ui->terms_pop()->on_close.emit();
    EXPECT_TRUE(svc().global.exit_requested());
    // The saved section includes terms_confirmed, so declining must request the exit without
    // sending the save signal.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(ui->terms_confirmed);
    ui->terms_pop()->on_confirm.emit();
    EXPECT_TRUE(ui->terms_confirmed);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(HudTest, GameOverRequestsTheSummaryWhileTheBattleFlagStands) {
    battle();
    // Taken inside the handler, because the state at the moment of the request is what matters.
    // Starting from false also makes the test fail if the signal never comes.
    bool flag_at_request = false;
    ui->summary_requested.connect([&](const std::string& title, bool retreat) {
        flag_at_request = svc().global.in_battle;
        EXPECT_EQ(title, "lose");
        EXPECT_TRUE(retreat);
    });
    ui->show_game_over("lose", true);
    EXPECT_TRUE(flag_at_request);
    // Lowering it is the run controller's business, not the view's.
    EXPECT_TRUE(svc().global.in_battle);
}

TEST_F(HudTest, TestNotificationsShowTheirCount) {
    svc().notifications.emit("test");
    ASSERT_EQ(ui->notification_pop()->toast_count(), 1);
    auto* toast = dynamic_cast<Notification*>(ui->notification_pop()->children().front().get());
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->label()->text().find("1"), std::string::npos);
    svc().notifications.clear();
    EXPECT_EQ(ui->notification_pop()->toast_count(), 0);
}

// ---- Damage panel -------------------------------------------------------------------------------

class DamagePanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Makes these keys known as heroes before anything is recorded. A record under an unknown
        // key draws a warning, as the \"Ghost\" test shows.
        for (const char* key : {"Ice Rat", "Fire Master", "Priest", "Archer"}) {
            Heroes::HeroRow row;
            row.key = key;
            row.tier = "RARE";
            svc().heroes.HEROES.push_back(row);
        }
        battle();
    }
    std::vector<std::string> order() {
        std::vector<std::string> keys;
        for (auto* row : ui->damage_info()->rows()) keys.push_back(row->key());
        return keys;
    }
    DamageInfoItem* row(std::string_view key) {
        for (auto* r : ui->damage_info()->rows())
            if (r->key() == key) return r;
        return nullptr;
    }
};

TEST_F(DamagePanelTest, RowsFollowTheShownTotalsAndTheBestBarIsFull) {
    Analyzer& a = svc().analyzer;
    // The first build uses the first amount of each record: the best is 100, so Fire Master's bar
    // stands at 50 / 100 = 0.5. With raw_number off the second amounts count: the best is then 50,
    // and Ice Rat's bar stands at 40 / 50 = 0.8.
    a.record_damage("Ice Rat", 100.0, 40.0);
    a.record_damage("Fire Master", 50.0, 50.0);
    a.record_damage("Swipe", 10.0, 10.0);
    a.record_heal("Priest", 30.0);
    a.record_damage("Archer", 0.0, 0.0);  // nothing to show
    ui->show_damage_info();
    run(0.5);
    EXPECT_EQ(order(), (std::vector<std::string>{"Ice Rat", "Priest", "Fire Master", "Swipe"}));
    EXPECT_DOUBLE_EQ(row("Ice Rat")->damage_bar()->value(), 1.0);
    EXPECT_DOUBLE_EQ(row("Fire Master")->damage_bar()->value(), 0.5);
    EXPECT_FALSE(row("Priest")->damage_bar()->is_visible());
    EXPECT_TRUE(row("Priest")->heal_bar()->is_visible());
    // Colours are written into the label's text as hex codes, so a missing damage colour means
    // that the healer's label has no damage part.
    EXPECT_EQ(row("Priest")->label()->text().find(Colors::DAMAGE.to_rgb_hex()), std::string::npos);
    EXPECT_TRUE(ui->damage_info()->background()->is_visible());

    svc().global.raw_number = false;
    svc().global.refresh_damage_info.emit();  // rebuilt while visible
    run(0.5);
    EXPECT_EQ(order(), (std::vector<std::string>{"Fire Master", "Priest", "Ice Rat", "Swipe"}));
    EXPECT_DOUBLE_EQ(row("Ice Rat")->damage_bar()->value(), 0.8);
    EXPECT_EQ(ui->damage_info()->rows().size(), 4u);  // none left over from the first build
}

TEST_F(DamagePanelTest, NoRecordsLeaveThePanelHidden) {
    ui->show_damage_info();
    // Checked with no time run: the background must not even appear for a moment when there is
    // nothing to list.
    EXPECT_FALSE(ui->damage_info()->background()->is_visible());
    EXPECT_TRUE(ui->damage_info()->rows().empty());
}

TEST_F(DamagePanelTest, UnknownFighterIsReportedAndStillShown) {
    svc().analyzer.record_damage("Ghost", 5.0, 5.0);
    ui->show_damage_info();
    // The whole list is compared, so the unknown key has to be reported exactly once. The row is
    // built all the same, and its damage isn't lost from the panel.
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"record Ghost damage"}));
    EXPECT_EQ(order(), (std::vector<std::string>{"Ghost"}));
    log.errors();
}

TEST_F(DamagePanelTest, RowsArePooledAndTheIdleOnesCapped) {
    for (int i = 0; i < 12; ++i) {
        Heroes::HeroRow r;
        r.key = "Hero " + std::to_string(i);
        svc().heroes.HEROES.push_back(r);
        svc().analyzer.record_damage(r.key, 1.0 + i, 1.0 + i);
    }
    ui->show_damage_info();
    ASSERT_EQ(ui->damage_info()->rows().size(), 12u);
    ui->hide_damage_info();
    // Hidden rows reach the pool only after the fade-out, so the counts are read once it is over.
    run(0.5);
    EXPECT_EQ(svc().pool.idle_count(Pool::DAMAGE_INFO), 10);
    EXPECT_EQ(log.warnings().size(), 2u);  // the two beyond the cap are freed
    // Twelve rows are wanted again: the ten idle ones are all taken, which leaves none, and the
    // other two have to be made new.
    ui->show_damage_info();
    EXPECT_EQ(svc().pool.idle_count(Pool::DAMAGE_INFO), 0);
    EXPECT_GE(svc().pool.reuse_count(Pool::DAMAGE_INFO), 10);
}

// ---- Counter, drops, toasts -----------------------------------------------------------------------

TEST_F(HudTest, CounterSumsGainsInsideOneCountUpAndShowsLossesInRed) {
    auto* c = ui->make_child<Currency>("Counter");
    c->show_currency(100.0);
    EXPECT_EQ(c->diff, 0.0);  // the opening amount is no gain
    EXPECT_EQ(c->diff_label()->opacity(), 0.0f);
    c->show_currency(150.0);
    run(0.1);
    // Comes 0.1 s into the first count-up, so the gains of 50 and 25 are shown as one of 75. When
    // the count-up ends the difference goes back to 0, and the next change starts a new sum.
    c->show_currency(175.0);
    EXPECT_EQ(c->diff, 75.0);
    EXPECT_EQ(c->diff_label()->text(), "+" + svc().global.number(75.0));
    run(0.5);
    EXPECT_EQ(c->diff, 0.0);
    EXPECT_EQ(c->amount_label()->text(), svc().global.number(175.0, true));
    c->show_currency(170.0);
    EXPECT_EQ(c->diff_label()->text(), "-" + svc().global.number(5.0));
    // The loss of 5 is still being counted, and this gain of 5 brings its sum to 0. Then nothing
    // is left to count, and the amount is right without any time passing.
    c->show_currency(175.0);  // cancels out: the row simply shows the amount
    EXPECT_EQ(c->current, 175.0);
    EXPECT_EQ(c->amount_label()->text(), svc().global.number(175.0, true));
}

TEST_F(HudTest, MaterialDropsStaggerCapAndStayOffWithFewerEffects) {
    // Hands out a blank texture for each material, so the lines can be built without loading art.
    ui->material_icon = [](std::string_view) { return engine::TextureId{}; };
    std::vector<MaterialDrop*> lines;
    for (int i = 0; i < 120; ++i) ui->on_add_material("Bone", 2);
    // The requests past the cap are dropped, not queued: the same 101 lines are all that reach the
    // pool at the end.
    EXPECT_EQ(ui->drop_list()->children().size(), 101u);
    auto* fifth = dynamic_cast<MaterialDrop*>(ui->drop_list()->children()[4].get());
    ASSERT_NE(fifth, nullptr);
    // The line at index 4 waits 0.4 s, that is 0.1 s for each line before it. At that pace the
    // last one, index 100, starts only after 10 s, which is why the test runs for 15 s.
    EXPECT_DOUBLE_EQ(fifth->start_delay(), 0.4);
    EXPECT_EQ(fifth->count_label()->text(), "+2");
    run(15.0);
    EXPECT_TRUE(ui->drop_list()->children().empty());
    EXPECT_EQ(svc().pool.idle_count(Pool::MATERIAL_DROP), 101);
    svc().global.less_effect = true;
    ui->on_add_material("Bone", 1);
    EXPECT_TRUE(ui->drop_list()->children().empty());
}

TEST_F(HudTest, ToastsOfOneFrameSoundOnceAndLeaveInOrder) {
    std::vector<std::string> sounds;
    // Replaces the sound output with a list, so the test can count what would have been played.
    ui->notification_pop()->play_sfx = [&](std::string_view s) { sounds.emplace_back(s); };
    for (auto text : {"a", "b", "c"}) ui->notification_pop()->notify(text, false);
    EXPECT_EQ(sounds, (std::vector<std::string>{"notification"}));
    std::vector<double> lives;
    for (const auto& child : ui->notification_pop()->children())
        lives.push_back(dynamic_cast<Notification*>(child.get())->lifetime());
    EXPECT_EQ(lives.size(), 3u);
    EXPECT_DOUBLE_EQ(lives[0], 3.6);
    EXPECT_DOUBLE_EQ(lives[1], 3.8);
    EXPECT_DOUBLE_EQ(lives[2], 4.0);
    // The first toast's 3.6 s are over and the other two, with 3.8 s and 4.0 s, are still there.
    // At 4.2 s in all the last one has gone too.
    run(3.7);
    EXPECT_EQ(ui->notification_pop()->toast_count(), 2);
    run(0.5);
    EXPECT_EQ(ui->notification_pop()->toast_count(), 0);
}

TEST_F(HudTest, ToastsLastTheSameRealTimeAtAnySpeed) {
    // Each kind is checked shortly before and shortly after its end. If toasts followed the game
    // speed, at 2.5 the 1.2 s of the first would last only 0.48 s, and the check at 1.25 s would
    // find nothing.
    for (double speed : {1.0, 2.5}) {
        svc().global.set_speed_scale(speed);
        ui->notification_pop()->notify("instant", true);
        run(1.25);  // 1.0 s + 0.2 s for the first toast, then its short fade
        EXPECT_EQ(ui->notification_pop()->toast_count(), 1) << speed;
        run(0.1);
        EXPECT_EQ(ui->notification_pop()->toast_count(), 0) << speed;
        ui->notification_pop()->notify("rising", false);
        run(3.55);
        EXPECT_EQ(ui->notification_pop()->toast_count(), 1) << speed;
        run(0.1);
        EXPECT_EQ(ui->notification_pop()->toast_count(), 0) << speed;
    }
}

TEST_F(HudTest, ClearRemovesEveryToastAtOnce) {
    for (int i = 0; i < 5; ++i) ui->notification_pop()->notify("t", false);
    run(0.5);  // rising
    ui->notification_pop()->clear();
    EXPECT_EQ(ui->notification_pop()->toast_count(), 0);
    // The toasts were still rising, yet all five are back in the pool without another frame, ready
    // to be used again.
    EXPECT_EQ(svc().pool.idle_count(Pool::NOTIFICATION), 5);
}

// ---- Panels, run information, layout -----------------------------------------------------------

TEST_F(HudTest, PanelsShowOnlyWithTheirSettingResearchAndBattle) {
    struct Case {
        const char* what;
        bool setting;
        const char* research;
        bool in_battle;
        bool single_hero;
        bool weather, synergy, bag;
    };
    // Read together: the weather panel needs its setting and either season or day_night; the
    // synergy panel needs its setting, a battle and more than a single hero; the bag needs relics
    // and a battle, and single-hero mode does not take it away.
    const Case cases[] = {
        {"town, nothing learned", true, "", false, false, false, false, false},
        {"seasons learned", true, "season", false, false, true, false, false},
        {"day and night learned", true, "day_night", false, false, true, false, false},
        {"settings off", false, "season", true, false, false, false, false},
        {"battle", true, "relics", true, false, false, true, true},
        {"battle, single hero", true, "relics", true, true, false, false, true},
        {"relics in town", true, "relics", false, false, false, false, false},
    };
    weather_texts();
    for (const Case& c : cases) {
        // The services live through the whole loop, so a row learned in one case would still count
        // in the next unless all three are set back first.
        for (const char* row : {"season", "day_night", "relics"}) svc().global_tree.set_row(row, {0.0, 0.0, false});
        if (*c.research) svc().global_tree.set_row(c.research, {1.0, 0.0, false});
        svc().global.weather_panel = c.setting;
        svc().global.show_synergy = c.setting;
        svc().difficulty.set_mode(Difficulty::SINGLE_HERO, c.single_hero);
        battle(c.in_battle);
        ui->show_panels();
        EXPECT_EQ(ui->weather_panel()->is_visible(), c.weather) << c.what;
        EXPECT_EQ(ui->synergy_panel()->is_visible(), c.synergy) << c.what;
        EXPECT_EQ(ui->bag_button()->is_visible(), c.bag) << c.what;
    }
    log.prints();
}

TEST_F(HudTest, SynergyPanelFollowsTheTeamsAndIsClearedWhenTheBattleEnds) {
    svc().global_tree.set_row("team_unlocked", {1.0, 0.0, false});
    svc().global.show_synergy = true;
    battle();
    // The test makes no refresh call: adding to the team has to reach the panel by itself.
    svc().team_manager.add_to_team("Fire Master");
    svc().team_manager.add_to_team("Fire Gunner");
    EXPECT_TRUE(ui->synergy_panel()->is_visible());
    EXPECT_NE(ui->synergy_panel()->team("TEAM_FIRE"), nullptr);
    battle(false);
    // With the flag already down, break_game() empties the team manager as well as the panel.
    // Otherwise the old teams would be there again in the next battle.
    ui->break_game();
    EXPECT_TRUE(svc().team_manager.teams().empty());
    EXPECT_FALSE(ui->synergy_panel()->is_visible());
    EXPECT_TRUE(ui->synergy_panel()->teams().empty());
}

TEST_F(HudTest, WeatherTextRevealsLineByLine) {
    // "ab\ncd\nef": three lines, so progress 0..1 maps onto -1/3..1.
    const std::u32string text = U"ab\ncd\nef";
    // Only whole lines count, each with its line break: 3, then 6, then all 8 characters. Progress
    // 0.2 maps to -1/3 + 0.2 × 4/3, about -0.07, which shows nothing yet; 0.25 maps to 0, and the
    // first line appears complete.
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.2, 0}, {0.25, 3}, {0.5, 3}, {0.75, 6}, {1.0, 8}};
    for (auto [p, count] : cases) EXPECT_EQ(WeatherPanel::visible_count(text, p), count) << p;
    // With a single line the range is -1 to 1, so 0.4 gives -0.2 and hides it, while 0.5 gives 0,
    // the point where it appears.
    EXPECT_EQ(WeatherPanel::visible_count(U"abc", 0.4), 0);
    EXPECT_EQ(WeatherPanel::visible_count(U"abc", 0.5), 3);  // one line shows whole
    EXPECT_EQ(WeatherPanel::visible_count(U"", 1.0), 0);
}

TEST_F(HudTest, NewWeatherTextReplacesTheOldOneAndARepeatChangesNothing) {
    weather_texts();
    WeatherPanel* panel = ui->weather_panel();
    run(1.0);  // the text of the start
    const std::string day = panel->shown_text();
    ASSERT_FALSE(day.empty());
    EXPECT_FALSE(panel->animating());
    svc().weather.is_day = false;
    svc().all_boosts.emit_weather_changed();
    // shown_text() already answers with the new text, while the label checked below still holds
    // the old one until that has been hidden.
    const std::string night = panel->shown_text();
    EXPECT_NE(night, day);
    run(0.35);  // the old text goes first, over a quarter of the colour change (one line: gone past half)
    EXPECT_EQ(panel->text_label()->text(), day);
    EXPECT_EQ(panel->text_label()->visible_characters(), 0);
    run(0.7);
    EXPECT_EQ(panel->text_label()->text(), night);
    EXPECT_FALSE(panel->animating());
    // The weather has not changed since the last signal, so the text is the same and no new
    // animation may start.
    svc().all_boosts.emit_weather_changed();
    EXPECT_FALSE(panel->animating());
}

TEST_F(HudTest, WeatherLockPausesTheDayTimerOnlyWithTheResearch) {
    auto* timer = tree.root()->make_child<engine::Timer>("DayNight");
    timer->set_wait_time(4.0);
    timer->start();
    svc().weather.timer = timer;
    weather_texts();
    WeatherPanel* panel = ui->weather_panel();
    panel->lock_toggle()->set_pressed(true);
    EXPECT_TRUE(svc().weather.weather_locked);
    EXPECT_FALSE(timer->paused());  // the lock counts only with its research
    svc().global_tree.set_row("weather_lock", {1.0, 0.0, false});
    // The research row was set directly in the tree, so the panel has to be refreshed before it
    // applies the lock that was switched on earlier.
    ui->refresh_weather();
    EXPECT_TRUE(timer->paused());
    EXPECT_TRUE(panel->lock_toggle()->is_visible());
    panel->lock_toggle()->set_pressed(false);
    EXPECT_FALSE(timer->paused());
    run(1.0);
    panel->update_progress();
    run(0.25);
    // 1.0 s of the timer's 4 s had passed when update_progress() was called, which gives 0.25. The
    // 0.25 s after it only move the bar there; a bar that kept following the timer would be at
    // about 0.31.
    EXPECT_NEAR(panel->progress_bar()->value(), 0.25, 0.02);
    // Without a timer the bar has to go back to 0, not keep its last value.
    svc().weather.timer.reset();
    panel->update_progress();
    run(0.25);
    EXPECT_EQ(panel->progress_bar()->value(), 0.0);
}

TEST_F(HudTest, RunInformationUnfoldsFoldsAndFoldsItselfAgain) {
    battle();
    ui->toggle_run_info();
    run(0.35);
    EXPECT_FLOAT_EQ(ui->run_info()->scale().y, 1.0f);
    EXPECT_FALSE(ui->goal_label()->text().empty());
    ui->toggle_run_info();
    // Only the state is read here, as the panel's scale follows in an animation. The next toggle
    // therefore opens it again in the middle of folding.
    EXPECT_FALSE(ui->run_info_open());
    ui->toggle_run_info();
    run(UI::RUN_INFO_TIME + 0.1);
    EXPECT_FALSE(ui->run_info_open());
    ui->toggle_run_info();
    run(0.1);
    ui->switch_to(false);  // the town stops an unfolding half way
    run(0.5);
    // After another 0.5 s the panel is still folded, so the interrupted unfolding did not go on.
    // The stopped timer matters as well, since it would otherwise fire later for a panel that is
    // no longer open.
    EXPECT_EQ(ui->run_info()->scale().y, 0.0f);
    EXPECT_TRUE(ui->run_info_timer()->is_stopped());
}

TEST_F(HudTest, ResizingRecentresOpenPopupsAndTheToasts) {
    ui->back_confirm_pop()->pop();
    run(0.5);
    gui().set_window_size({1400.0f, 800.0f});
    end_frame();
    // The position is the popup's corner, so half its size is added to get the centre, which
    // should be half of 1400 x 800. For the toasts below only the horizontal centre is checked.
    const engine::Vec2 centre = ui->back_confirm_pop()->global_position() + ui->back_confirm_pop()->size() * 0.5f;
    EXPECT_NEAR(centre.x, 700.0f, 1.0f);
    EXPECT_NEAR(centre.y, 400.0f, 1.0f);
    EXPECT_NEAR(ui->notification_pop()->position().x + Notification::WIDTH * 0.5f, 700.0f, 1.0f);
}

TEST_F(HudTest, EndingABattleRestoresTheSystemCursor) {
    // A custom cursor is set first; otherwise the check would hold even if break_game() did
    // nothing.
    ASSERT_TRUE(engine::os().set_cursor("art/ui/cursor.png", {0, 0}));
    ui->break_game();
    EXPECT_EQ(engine::os().cursor(), "");
}

// ---- Town wiring ----------------------------------------------------------------------------------

TEST_F(HudTest, BuildingExtraButtonsAndUpgradeAllReachTheirScreensAndServices) {
    auto* relics = ui->popup_layer()->make_child<fakes::CountingPop>("RelicsPop");
    ui->set_extra_popup("RELICS", relics);
    end_frame();
    // Sent by the service and not through the UI, so this shows that the HUD listens to it and
    // finds the popup registered under the same key.
    svc().building_boosts.show_extra.emit("RELICS");
    run(0.5);
    EXPECT_TRUE(relics->is_visible());
    ui->on_upgrade_all_pressed();
    EXPECT_TRUE(svc().global_tree.updating());  // the research side buys over the next frames
    run(0.1);
    EXPECT_FALSE(svc().global_tree.updating());
}

// ---- Dialogues ------------------------------------------------------------------------------------

TEST_F(HudTest, StartDialogueFollowsTheTimelineAndEndsWithTheBox) {
    struct Case {
        int ascension, new_world;
        const char* first_line;
    };
    // The ascension is looked at first: with both values at 1 its own talk is chosen, new_world
    // decides only when the ascension is 0, and the opening talk is left for a game with neither.
    const Case cases[] = {{1, 1, "NEW_ASCENSION_START"}, {0, 1, "NEW_WORLD_START_1"}, {0, 0, "START_GAME_TALK_1"}};
    for (const Case& c : cases) {
        svc().ascensions.ascension = c.ascension;
        svc().ascensions.new_world = c.new_world;
        bool done = false;
        // The task runs up to its first wait within this call, so the box already holds the first
        // line when it is read below. Skipping then resumes the task at once, and `done` is set
        // without a frame in between.
        engine::run(ui, [&]() -> engine::Task {
            co_await ui->show_game_start_dialogue();
            done = true;
        });
        EXPECT_NE(ui->dialogue()->text_label()->text().find(c.first_line), std::string::npos) << c.first_line;
        ui->dialogue()->skip_pressed();
        EXPECT_TRUE(done) << c.first_line;
        EXPECT_FALSE(ui->dialogue()->is_visible());
    }
}

TEST_F(HudTest, SaveTheWorldHidesTheHudForTheTalkAndAscensionTalkOpensThePopup) {
    ui->show_save_the_world();
    // Marked as soon as the talk starts, not when it has been read to the end.
    EXPECT_TRUE(svc().ascensions.ending_watched);
    EXPECT_FALSE(ui->wave_label()->is_visible_in_tree());
    ui->dialogue()->skip_pressed();
    EXPECT_TRUE(ui->wave_label()->is_visible_in_tree());

    auto* ascension = ui->popup_layer()->make_child<fakes::CountingPop>("AscensionPop");
    ui->set_extra_popup("ASCENSION", ascension);
    end_frame();
    ui->confirm_ascension();
    EXPECT_NE(ui->dialogue()->text_label()->text().find("MYSTERIOUS_MAN_TALK"), std::string::npos);
    // The popup waits for the talk and opens only after the second click has ended it.
    EXPECT_FALSE(ascension->is_visible());
    ui->dialogue()->click();  // shows the line in full
    ui->dialogue()->click();  // ends the talk
    run(0.5);
    EXPECT_TRUE(ascension->is_visible());
}

// ---- Debug save backups -----------------------------------------------------------------------------

TEST_F(HudTest, BackupsStayInTheBackupFolderOfADebugBuild) {
    ::fakes::TempUserDirs dirs;
    svc().global.real_game = true;
    ui->open_backup_dialog(true);  // release display: nothing opens
    EXPECT_FALSE(ui->backup_dialog()->is_visible());
    debug_display_on();
    ui->open_backup_dialog(true);
    ASSERT_TRUE(ui->backup_dialog()->is_visible());
    const std::filesystem::path folder = ui->backup_dialog()->start_folder();
    EXPECT_EQ(folder, dirs.data() / "backup");
    EXPECT_TRUE(ui->backup_dialog()->stay_inside());

    ui->on_backup_selected((folder / "mine").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "mine"));
    EXPECT_EQ(ui->backup_label()->text(), "mine");
    // The handler is called as if the dialog had returned this path, so its own check of the
    // folder is tested apart from the dialog's limit. The label keeps the last backup that was
    // really written.
    ui->on_backup_selected((dirs.data() / "elsewhere").string());
    EXPECT_FALSE(std::filesystem::exists(dirs.data() / "elsewhere"));
    EXPECT_EQ(ui->backup_label()->text(), "mine");

    svc().global.debug_build = false;  // a release build never writes a copy
    // This path lies in the right folder and the debug display is still on, so it is the build
    // flag alone that stops the copy.
    ui->on_backup_selected((folder / "release").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "release"));
    log.prints();
}

}  // namespace
}  // namespace game
