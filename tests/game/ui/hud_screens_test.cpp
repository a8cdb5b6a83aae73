/*
 * Checks that requests made to the HUD reach the right screen with the right data. The fixture
 * builds a new UI on its own canvas layer for each test; a test then calls the UI or emits a
 * signal, lets run() carry the animations forward, and reads visibility, scores or opacity back.
 * The saves and leaderboards live in the shared services, so they are the way in for data and for
 * the save signal. Logged errors are gone through in the teardown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/saves.hpp"
#include "game/ui/change_log_pop.hpp"
#include "game/ui/credits_pop.hpp"
#include "game/ui/leaderboard_pop.hpp"
#include "game/ui/save_indicator.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/ui.hpp"
#include "popup_fixture.hpp"

namespace game {
namespace {

// The HUD's side of the save-slot, change-log, credits and leaderboard screens.
class HudScreensTest : public fakes::PopupTest {
protected:
    void SetUp() override {
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        canvas->set_layer(10);
        ui = canvas->make_child<UI>();
        end_frame();
    }
    void TearDown() override {
        // Without translation tables the run's mode line reports its untranslated key.
        for (const std::string& e : log.errors())
            if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
        PopupTest::TearDown();
    }
    UI* ui = nullptr;
};

TEST_F(HudScreensTest, TheSettingsRequestsOpenTheirScreens) {
    ui->show_saves();
    run(0.5);
    EXPECT_TRUE(ui->save_management()->is_visible());
    ui->save_management()->hide_pop();
    run(0.5);
    ui->show_change_log();
    run(0.5);
    EXPECT_TRUE(ui->change_log_pop()->is_visible());
    ui->change_log_pop()->hide_pop();
    run(0.5);
    ui->show_credits();
    run(0.5);
    EXPECT_TRUE(ui->credits_pop()->is_visible());
    log.prints();
}

TEST_F(HudScreensTest, TheLeaderboardButtonHandsOverTheDownloadedLists) {
    Leaderboards& boards = svc().leaderboards;
    // A row planted beforehand, so that the empty list after the press proves the popup's scores
    // were overwritten and not merely never filled.
    ui->leaderboard_pop()->scores.global = {{"1", "5", "stale"}};
    ui->leaderboard_button()->pressed.emit();  // nothing downloaded yet: an empty board
    run(0.5);
    EXPECT_TRUE(ui->leaderboard_pop()->is_visible());
    EXPECT_TRUE(ui->leaderboard_pop()->scores.global.empty());
    ui->leaderboard_pop()->hide_pop();
    run(0.5);
    // The first inner list arrives as scores.global and the second as scores.self; the third
    // string of a row is its name.
    boards.leaderboards[std::string(Leaderboards::SCORE_BOARD)] = {{{"1", "900", "Ana"}}, {{"4", "10", "Me"}}};
    ui->on_leaderboard_pressed();
    run(0.5);
    ASSERT_EQ(ui->leaderboard_pop()->scores.global.size(), 1u);
    EXPECT_EQ(ui->leaderboard_pop()->scores.self.front().name, "Me");
    log.prints();
}

TEST_F(HudScreensTest, EverySaveBlinksTheIndicatorItsNumberOfTimes) {
    SaveIndicator* word = ui->save_indicator();
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->is_visible());
    word->set_loops(0);
    // 0 and 5000 lie outside the range and are brought to its nearer end, not refused.
    EXPECT_EQ(word->loops(), SaveIndicator::MIN_LOOPS);
    word->set_loops(5000);
    EXPECT_EQ(word->loops(), SaveIndicator::MAX_LOOPS);
    word->set_loops(3);
    svc().saves.save_all_signal.emit();
    EXPECT_TRUE(word->blinking());
    // Each blink: in over 0.6 s, out over 0.6 s.
    run(0.3);
    EXPECT_TRUE(word->is_visible());
    EXPECT_NEAR(word->opacity(), 0.5f, 0.1f);
    run(0.3);
    EXPECT_NEAR(word->opacity(), 1.0f, 0.1f);
    // 3.0 s in all: two whole blinks of 1.2 s and the third at its brightest. Three blinks end at
    // 3.6 s, which the 1.3 s below passes.
    run(2.4);  // two blinks in
    EXPECT_TRUE(word->blinking());
    EXPECT_TRUE(ui->saving_indicator()->is_visible());
    run(1.3);
    EXPECT_FALSE(word->blinking());
    EXPECT_FALSE(word->is_visible());
    EXPECT_FALSE(ui->saving_indicator()->is_visible());
    // A save while it blinks starts the blinking over.
    svc().saves.save_all_signal.emit();
    run(2.0);
    svc().saves.save_all_signal.emit();
    run(3.0);
    // 5.0 s after the first of these saves, whose own blinking would have ended at 3.6 s. The
    // second came at 2.0 s and moves the end to 5.6 s.
    EXPECT_TRUE(word->blinking());
    run(1.0);
    EXPECT_FALSE(word->blinking());
}

}  // namespace
}  // namespace game
