/*
 * Runs the Printer panel inside a scene tree and the start-up banner of PrintOnStart through the
 * shared services. The printer tests move time on by hand with run_for and step, so a tween can be
 * checked at a chosen moment. The banner tests read back what reached the log. Reading
 * log.prints() also empties it, so each comparison sees just the lines printed since the last one.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/devtools/print_on_start.hpp"
#include "game/devtools/printer.hpp"
#include "game/ui/change_log.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

class PrinterTest : public fakes::ServicesTest {
protected:
    void SetUp() override {
        printer = tree.root()->make_child<Printer>();
        end_frame();
    }
    // Owned by the tree. Once a test has called queue_free and ended the frame, this pointer must
    // not be used again.
    Printer* printer = nullptr;
};

TEST_F(PrinterTest, KeepsTheLastHundredLinesAndRegisters) {
    EXPECT_EQ(svc().test.printer.get(), printer);
    std::vector<std::string> lines;
    for (int i = 1; i <= 150; ++i) lines.push_back("line " + std::to_string(i));
    // Of 150 lines the last 100 stay, 51 to 150, joined by 99 newlines with none at the end.
    printer->print_messages(lines);
    const std::string& text = printer->label()->text();
    EXPECT_EQ(text.substr(0, text.find('\n')), "line 51");
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "line 150");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99);
    // A second call replaces the text instead of adding to it.
    printer->print_messages({"only"});
    EXPECT_EQ(printer->label()->text(), "only");
    // The panel goes away at the end of the frame, and the registered pointer must then read null
    // instead of dangling.
    printer->queue_free();
    end_frame();
    EXPECT_EQ(svc().test.printer.get(), nullptr);
}

TEST_F(PrinterTest, FoldTweensAndANewFoldReplacesTheRunningOne) {
    EXPECT_FALSE(printer->open());
    printer->toggle();
    // A quarter of a second is enough for the whole tween, so the exact end size can be compared.
    tree.run_for(0.25);
    EXPECT_TRUE(printer->open());
    EXPECT_EQ(printer->size(), Printer::OPEN_SIZE);
    EXPECT_NEAR(printer->toggle_button()->rotation(), std::numbers::pi_v<float>, 1e-4f);

    printer->toggle();  // folding ...
    tree.run_for(0.1);
    // After 0.1 s the width lies strictly between both sizes, which proves that a tween is still
    // running for the next toggle to replace.
    const engine::Vec2 halfway = printer->size();
    EXPECT_LT(halfway.x, Printer::OPEN_SIZE.x);
    EXPECT_GT(halfway.x, Printer::FOLDED_SIZE.x);
    printer->toggle();  // ... and unfolding again from where it got to
    tree.step(1.0 / 60.0);
    // One frame later the panel may only have grown. An old fold still running, or a new one
    // starting from FOLDED_SIZE, would show up here as a smaller width.
    EXPECT_GE(printer->size().x, halfway.x);
    tree.run_for(0.25);
    EXPECT_TRUE(printer->open());
    EXPECT_EQ(printer->size(), Printer::OPEN_SIZE);
    EXPECT_FALSE(printer->folding());
}

TEST_F(PrinterTest, DragStaysInsideTheWindow) {
    const engine::Vec2 window = svc().global.window_size();
    printer->drag({50.0f, 50.0f});
    EXPECT_EQ(printer->position(), engine::Vec2(0.0f, 0.0f)) << "only a pointer over the panel drags it";
    printer->mouse_entered.emit();
    printer->drag({50.0f, 40.0f});
    EXPECT_EQ(printer->position(), engine::Vec2(50.0f, 40.0f));
    printer->drag({5000.0f, 5000.0f});
    // The panel is folded here, so the far limit is the window less the folded size; an open panel
    // has a different extent.
    EXPECT_EQ(printer->position(), window - Printer::FOLDED_SIZE);
    printer->drag({-9000.0f, -9000.0f});
    EXPECT_EQ(printer->position(), engine::Vec2(0.0f, 0.0f));
}

class PrintOnStartTest : public fakes::ServicesTest {};

TEST_F(PrintOnStartTest, BannerAroundTheNewestNotesOnlyInDebugRuns) {
    PrintOnStart& p = svc().print_on_start;
    // Fixed notes stand in for the real change log, so the expected lines do not change with each
    // new entry.
    p.set_release_notes([] { return std::vector<std::string>{"1.1.3", "Faster waves"}; });
    // The two flags are tested one at a time: first show_debug without debug_build, then a debug
    // build without show_debug. Either one missing keeps the log empty.
    svc().global.debug_build = false;
    svc().global.show_debug = true;
    p.print_on_start();
    EXPECT_TRUE(log.prints().empty()) << "a release build prints nothing";
    debug_display_on();
    svc().global.show_debug = false;
    p.print_on_start();
    EXPECT_TRUE(log.prints().empty()) << "nor does a debug build with its display off";

    debug_display_on();
    p.print_on_start();
    EXPECT_EQ(log.prints(), (std::vector<std::string>{"========Start Printing========", "======Changelog======",
                                                      "1.1.3", "Faster waves", "========End   Printing========"}));
    // Without notes the Changelog heading is left out as well, and just the two frame lines
    // remain.
    p.set_release_notes([] { return std::vector<std::string>{}; });
    p.print_on_start();
    EXPECT_EQ(log.prints(),
              (std::vector<std::string>{"========Start Printing========", "========End   Printing========"}));
}

TEST_F(PrintOnStartTest, TheGamesOwnBannerCarriesItsNewestChangeLogEntry) {
    ASSERT_FALSE(ChangeLog::empty());
    debug_display_on();
    svc().print_on_start.print_on_start();
    const std::vector<std::string> lines = log.prints();
    const ChangeLog::Entry& newest = ChangeLog::LOG().front();
    // The three extra lines are the opening frame, the heading and the closing frame, so the notes
    // start at index 2.
    ASSERT_EQ(lines.size(), newest.size() + 3);
    EXPECT_EQ(lines[1], "======Changelog======");
    for (std::size_t i = 0; i < newest.size(); ++i) EXPECT_EQ(lines[i + 2], newest[i]);
}

TEST_F(PrintOnStartTest, StakeSimulationStaysWithinItsBounds) {
    const PrintOnStart::DiceRun run = svc().print_on_start.dice_test(7, 20000);
    // A stake held between 1 and 256 must have its mean in that range whatever is drawn.
    EXPECT_GE(run.mean, 1.0);
    EXPECT_LE(run.mean, 256.0);
    EXPECT_DOUBLE_EQ(run.mean, run.sum / 20000);
    // Doubling is as likely as halving, so the stake spends long stretches at the cap.
    EXPECT_GT(run.longest_at_cap, 0);
    // The same arguments must give the same sum, so the result cannot depend on draws made
    // earlier.
    const PrintOnStart::DiceRun again = svc().print_on_start.dice_test(7, 20000);
    EXPECT_DOUBLE_EQ(again.sum, run.sum);
}

}  // namespace
}  // namespace game
