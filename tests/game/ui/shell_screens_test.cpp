/*
 * Joins the HUD and its shell screens and checks the routes between them: a press or signal on one
 * must open another, and a run's ending must come out as a signal of the HUD. The fixture records
 * the arguments of go_back and give_up, so a test can compare both how often they fired and with
 * what. Time is run between steps to let screens open and close.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/core/files.hpp"
#include "game/ui/change_log_pop.hpp"
#include "game/ui/credits_pop.hpp"
#include "game/ui/game_mode.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"
#include "popup_fixture.hpp"

namespace {

using game::svc;

// The HUD with the shell's screens, put together as the main scene does before it enters the tree.
class ShellScreensTest : public game::fakes::PopupTest {
protected:
    ShellScreensTest() {
        (void)game::Files::load_translations(engine::translations());
        auto canvas = std::make_unique<engine::CanvasLayer>("Hud");
        ui = canvas->make_child<game::UI>();
        screens = game::ShellScreens::attach(*ui);
        tree.root()->add(std::move(canvas));
        ui->go_back.connect([this](bool restart, bool clear, bool quit) { endings.emplace_back(restart, clear, quit); });
        ui->give_up.connect([this](bool clear) { give_ups.push_back(clear); });
        end_frame();
    }
    // The translations belong to the whole program; clearing them keeps later tests from seeing
    // the loaded texts.
    ~ShellScreensTest() override { engine::translations().clear(); }

    // The tree owns the HUD, so this pointer and those in screens are borrowed.
    game::UI* ui = nullptr;
    game::ShellScreens screens;
    // Each entry holds restart, clear and quit, in that order.
    std::vector<std::tuple<bool, bool, bool>> endings;
    std::vector<bool> give_ups;
};

TEST_F(ShellScreensTest, TheHudButtonsOpenTheSettingsAndTheRunSetup) {
    ASSERT_FALSE(screens.settings->is_visible());
    ui->on_settings_pressed();
    EXPECT_TRUE(screens.settings->is_visible());
    run(0.5);
    screens.settings->hide_pop();
    run(0.5);

    ui->run_setup_button()->pressed.emit();
    EXPECT_TRUE(screens.game_mode->is_visible());
}

TEST_F(ShellScreensTest, TheSettingsLeadToTheSaveSlotsTheCreditsAndTheChangeLog) {
    ui->on_settings_pressed();
    run(0.5);
    screens.settings->show_saves.emit();
    EXPECT_TRUE(ui->save_management()->is_visible());
    // Each screen is closed and given half a second before the next signal, so no two of them
    // overlap.
    ui->save_management()->hide_pop();
    run(0.5);
    screens.settings->show_credits.emit();
    EXPECT_TRUE(ui->credits_pop()->is_visible());
    ui->credits_pop()->hide_pop();
    run(0.5);
    screens.settings->show_change_log.emit();
    EXPECT_TRUE(ui->change_log_pop()->is_visible());
}

TEST_F(ShellScreensTest, TheSettingsRetreatBecomesAGiveUp) {
    svc().global.in_battle = true;
    ui->on_settings_pressed();
    run(0.5);
    screens.settings->retreat_now();
    EXPECT_FALSE(screens.settings->is_visible());
    // One entry, and it is true: a retreat from the settings gives up the run with its clear
    // argument set.
    EXPECT_EQ(give_ups, std::vector<bool>{true});
}

TEST_F(ShellScreensTest, TheSummaryOpensOnRequestAndHandsItsEndingToTheRunController) {
    svc().global.in_battle = true;
    ui->show_game_over("lose", true);
    EXPECT_TRUE(screens.game_over->is_visible());
    EXPECT_EQ(screens.game_over->type, "lose");
    EXPECT_TRUE(screens.game_over->from_retreat);
    // The label holds the translation key, even though the fixture has loaded the translations.
    EXPECT_EQ(screens.game_over->title_label()->text(), "GAME_OVER");
    run(0.5);
    screens.game_over->ok_button()->pressed.emit();
    run(0.5);
    ASSERT_EQ(endings.size(), 1u);
    // Confirming ends the run with clear set and neither a restart nor a quit.
    EXPECT_EQ(endings[0], std::make_tuple(false, true, false));

    ui->show_game_over("win", false);
    run(0.5);
    // No time is run after this press, so the restart has to hand over its ending at once.
    screens.game_over->restart_button()->pressed.emit();
    ASSERT_EQ(endings.size(), 2u);
    EXPECT_EQ(endings[1], std::make_tuple(true, true, false));
}

}  // namespace
