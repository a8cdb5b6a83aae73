#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/progression/global_tree.hpp"
#include "game/core/colors.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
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
    void TearDown() override {
        // Without translation tables the run's mode line formats an untranslated key, which the
        // text formatter reports; that report is the mode line's, not the HUD's.
        for (const std::string& e : log.errors())
            if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
        PopupTest::TearDown();
    }
    void battle(bool on = true) { svc().global.in_battle = on; }
    // The research speed on (above 1) or off.
    double research_speed() {
        svc().all_boosts.add_boost(Boosts::GAME_SPEED, 1.0);
        return svc().all_boosts.game_speed();
    }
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

TEST_F(HudTest, SpeedStepsWrapBothWaysAndLabelTheSpeed) {
    battle();
    const double research = research_speed();
    ASSERT_GT(research, 1.0);
    ui->setup_game_speed();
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
    EXPECT_EQ(labels_of_steps(), (std::vector<std::string>{"×0.10", "×0.25", "×0.50", "×1", "×1.50", "×2", "×3", "×5", "",
                                                           "×1"}));
    EXPECT_EQ(ui->speed_index, 1);  // debug steps are kept apart
    EXPECT_EQ(ui->speed_index_debug, 1);
    ui->next_speed(true, -2);
    EXPECT_EQ(ui->speed_index_debug, 9);
}

TEST_F(HudTest, SpeedStepsAreRefusedOutsideABattleAndWhileBlocked) {
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, 1);
    battle();
    svc().global.slow_down(true);
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, 1);
    EXPECT_FALSE(paused());
    svc().global.slow_down(false);
    ui->next_speed(true, 1);
    EXPECT_EQ(ui->current_speed_index, UI::PAUSE_INDEX);
}

TEST_F(HudTest, PauseStepShowsTheDamagePanelAndLeavingItHidesIt) {
    battle();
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
    for (const Case& c : {Case{0, 0, false, 1, 1}, Case{2, 3, false, 1, 3}, Case{2, 1, true, 2, 1}, Case{9, 1, true, 2, 1}}) {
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
    EXPECT_EQ(svc().saves.l(UI::SAVE_KEY).value("speed_index", 0), 2);
    EXPECT_TRUE(ui->saving_indicator()->is_visible());
}

TEST_F(HudTest, AStoredStepPastTheListIsBroughtBackWhenApplied) {
    debug_display_on();
    svc().global.debug_index = 1;
    ui->speed_index_debug = 40;
    battle();
    ui->setup_game_speed();
    EXPECT_EQ(ui->current_speed_index, 9);
    EXPECT_EQ(ui->speed_label()->text(), "×5");
}

// ---- Displays -----------------------------------------------------------------------------------

TEST_F(HudTest, HpBarKeepsOffBothEndsUnlessExactlyThere) {
    for (auto [ratio, shown] : {std::pair{0.001, 0.02}, {0.995, 0.98}, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}}) {
        ui->show_hp(1234.4, ratio);
        run(0.4);
        EXPECT_DOUBLE_EQ(ui->hp_bar()->value(), shown) << ratio;
    }
    EXPECT_EQ(ui->hp(), 1234.0);
    EXPECT_EQ(ui->hp_label()->text(), svc().global.number(1234.0, true, false));
    ui->set_hp(12.6);
    EXPECT_EQ(ui->hp(), 13.0);
}

TEST_F(HudTest, BossWaveGlowLoopsUntilTheNextWave) {
    Difficulty& d = svc().difficulty;
    int boss = 1;
    while (boss < 200) {
        d.set_wave(boss);
        if (d.is_boss_wave()) break;
        ++boss;
    }
    ASSERT_TRUE(d.is_boss_wave());
    ui->show_wave(boss);
    run(12.0);  // three loops of 3.8 s
    EXPECT_TRUE(ui->wave_glowing());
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
    EXPECT_EQ(sent, (std::vector<std::tuple<bool, bool, bool>>{
                        {false, true, false}, {true, true, false}, {false, false, false}, {false, false, true}}));
}

TEST_F(HudTest, QuittingInBattleKeepsTheRunAndTheBattleFlag) {
    std::vector<std::tuple<bool, bool, bool>> sent;
    ui->go_back.connect([&](bool r, bool c, bool q) { sent.emplace_back(r, c, q); });
    battle();
    svc().global.shut_down.emit();
    ui->switch_to(false, true);
    EXPECT_EQ(sent, (std::vector<std::tuple<bool, bool, bool>>{{false, false, true}}));
    EXPECT_TRUE(svc().global.in_battle);
}

TEST_F(HudTest, EndingABattleEmptiesToastsAndTheWaveTimeBar) {
    ui->notification_pop()->notify("one", false);
    ui->show_wave_ratio(5.0);
    run(1.0);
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
    ui->show_choices("Ice Rat", {"A", "B", "C"}, three_cards());
    run(1.0);
    EXPECT_TRUE(ui->boost_choices()->is_visible());
}

TEST_F(HudTest, ChoicePopupsBecomeTheHudSignals) {
    std::vector<std::string> got;
    ui->choose_boost.connect([&](int i) { got.push_back("boost " + std::to_string(i)); });
    ui->choose_hero.connect([&](int i) { got.push_back("hero " + std::to_string(i)); });
    ui->choose_relic.connect([&](int i) { got.push_back("relic " + std::to_string(i)); });
    ui->wave_reward.connect([&](int i, engine::Vec2) { got.push_back("wave " + std::to_string(i)); });
    ui->start_choose_hero.connect([&] { got.push_back("refresh"); });
    svc().difficulty.refresh_hero = 2;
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
    ui->on_show_extra("ACHIEVEMENT");
    EXPECT_FALSE(building->is_visible());
    building->show();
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
    ui->give_up.connect([&](bool clear) {
        give_ups.push_back(clear);
        if (leave) svc().global.in_battle = false;
    });
    battle();
    auto retreat = [] {
        const auto& all = svc().achievements.achievements();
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
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(ui->terms_confirmed);
    ui->terms_pop()->on_confirm.emit();
    EXPECT_TRUE(ui->terms_confirmed);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(HudTest, GameOverRequestsTheSummaryWhileTheBattleFlagStands) {
    battle();
    bool flag_at_request = false;
    ui->summary_requested.connect([&](const std::string& title, bool retreat) {
        flag_at_request = svc().global.in_battle;
        EXPECT_EQ(title, "lose");
        EXPECT_TRUE(retreat);
    });
    ui->show_game_over("lose", true);
    EXPECT_TRUE(flag_at_request);
    EXPECT_FALSE(svc().global.in_battle);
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
    EXPECT_FALSE(ui->damage_info()->background()->is_visible());
    EXPECT_TRUE(ui->damage_info()->rows().empty());
}

TEST_F(DamagePanelTest, UnknownFighterIsReportedAndStillShown) {
    svc().analyzer.record_damage("Ghost", 5.0, 5.0);
    ui->show_damage_info();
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
    run(0.5);
    EXPECT_EQ(svc().pool.idle_count(Pool::DAMAGE_INFO), 10);
    EXPECT_EQ(log.warnings().size(), 2u);  // the two beyond the cap are freed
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
    c->show_currency(175.0);
    EXPECT_EQ(c->diff, 75.0);
    EXPECT_EQ(c->diff_label()->text(), "+" + svc().global.number(75.0));
    run(0.5);
    EXPECT_EQ(c->diff, 0.0);
    EXPECT_EQ(c->amount_label()->text(), svc().global.number(175.0, true));
    c->show_currency(170.0);
    EXPECT_EQ(c->diff_label()->text(), "-" + svc().global.number(5.0));
    c->show_currency(175.0);  // cancels out: the row simply shows the amount
    EXPECT_EQ(c->current, 175.0);
    EXPECT_EQ(c->amount_label()->text(), svc().global.number(175.0, true));
}

TEST_F(HudTest, MaterialDropsStaggerCapAndStayOffWithFewerEffects) {
    ui->material_icon = [](std::string_view) { return engine::TextureId{}; };
    std::vector<MaterialDrop*> lines;
    for (int i = 0; i < 120; ++i) ui->on_add_material("Bone", 2);
    EXPECT_EQ(ui->drop_list()->children().size(), 101u);
    auto* fifth = dynamic_cast<MaterialDrop*>(ui->drop_list()->children()[4].get());
    ASSERT_NE(fifth, nullptr);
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
    run(3.7);
    EXPECT_EQ(ui->notification_pop()->toast_count(), 2);
    run(0.5);
    EXPECT_EQ(ui->notification_pop()->toast_count(), 0);
}

TEST_F(HudTest, ToastsLastTheSameRealTimeAtAnySpeed) {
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
    EXPECT_EQ(svc().pool.idle_count(Pool::NOTIFICATION), 5);
}

}  // namespace
}  // namespace game
