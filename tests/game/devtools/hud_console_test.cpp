/*
 * Drives the HUD's developer console in a debug build: the Test button switches test mode, the
 * console's visibility follows that mode, and typed commands start dialogues in the same HUD. The
 * HUD is built on a canvas layer before each test, and errors logged meanwhile are judged at
 * teardown.
 */
#include <gtest/gtest.h>

#include <build_info.hpp>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/devtools/printer.hpp"
#include "game/devtools/test_console.hpp"
#include "game/progression/dialogue.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/ui/popup_fixture.hpp"

namespace game {
namespace {

class HudConsoleTest : public fakes::PopupTest {
protected:
    void SetUp() override {
        // The skip returns from here, so in other builds no HUD is made and ui stays null;
        // teardown still runs.
        if (!build_info::kDebugBuild) GTEST_SKIP() << "the console exists only in debug builds";
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        ui = canvas->make_child<UI>();
        end_frame();
    }
    void TearDown() override {
        // The HUD's mode line formats an untranslated key without translation tables.
        for (const std::string& e : log.errors())
            if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
        PopupTest::TearDown();
    }
    UI* ui = nullptr;
};

TEST_F(HudConsoleTest, ConsoleShowsExactlyInTestModeAndPlaysAscensionDialogues) {
    ASSERT_NE(ui->test_console(), nullptr);
    EXPECT_FALSE(ui->test_console()->is_visible());
    debug_display_on();
    // Set by hand so that a single press lands on test mode.
    svc().global.debug_index = 1;
    ui->test_button()->pressed.emit();  // the Test button: debug index 1 -> 2, test mode on
    EXPECT_TRUE(svc().test.test());
    EXPECT_TRUE(ui->test_console()->is_visible());
    EXPECT_EQ(ui->test_button()->text(), "Debug");

    // The rejected number goes first, while nothing is playing; after a dialogue had started, the
    // check could not tell a refusal from a success.
    ui->test_console()->run_command("ascension 3");
    EXPECT_FALSE(ui->dialogue()->playing()) << "3 names no dialogue";
    // The short form of the same command, with a number that does name a dialogue.
    ui->test_console()->run_command("a 0");
    EXPECT_TRUE(ui->dialogue()->playing());

    // A further press leaves test mode, and the console hides with it.
    ui->test_button()->pressed.emit();
    EXPECT_FALSE(svc().test.test());
    EXPECT_NE(dynamic_cast<Printer*>(svc().test.printer.get()), nullptr) << "a debug build's HUD carries the log panel";
    EXPECT_FALSE(ui->test_console()->is_visible());
    log.prints();
}

}  // namespace
}  // namespace game
