/*
 * Checks the summary shown after a battle: its figures, the relic grid beside them, and the
 * countdown that restarts the battle by itself. A test fills the services first and then opens the
 * popup, which reads them once as it opens. Each closing has to end in exactly one of two signals,
 * go_back or restart, and the fixture counts both. The countdown needs its research row, the
 * player's setting and a battle that did not end in a retreat, and the tests remove these one at a
 * time.
 */
#include <gtest/gtest.h>

#include "engine/i18n/translations.hpp"
#include "game/core/files.hpp"

#include <memory>
#include <string>

#include "engine/time/timer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/saves.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/ui/circle.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/game_over.hpp"
#include "popup_fixture.hpp"

namespace {

using game::GameOver;
using game::svc;

class GameOverTest : public game::fakes::PopupTest {
protected:
    GameOverTest() {
        // The shipped texts: the summary's and the modes' lines are formatted from them.
        (void)game::Files::load_translations(engine::translations());
        auto owned = std::make_unique<game::PopupLayer>();
        summary = owned->make_child<GameOver>();
        place(std::move(owned));
        summary->go_back.connect([this] { ++go_backs; });
        summary->restart.connect([this] { ++restarts; });
    }
    void research_restart() { svc().global_tree.set_row("auto_restart", {1.0, 0.0, false}); }
    // Both fields must be set before pop, because the summary is filled and the countdown decided
    // as it opens. The tests read labels right after this call, without running a frame.
    void open(std::string type = "lose", bool from_retreat = false) {
        summary->type = std::move(type);
        summary->from_retreat = from_retreat;
        summary->pop();
    }
    std::string box_text() const { return summary->auto_restart_box()->text(); }

    // Empties the shared translation table again, so the shipped texts do not leak into other
    // tests.
    ~GameOverTest() override { engine::translations().clear(); }

    GameOver* summary = nullptr;
    int go_backs = 0;
    int restarts = 0;
};

// 119.6 s must become 120 s first and then 2m0s; splitting before rounding would give one minute
// and 60 seconds. Times below zero count as zero, and minutes run on past 59 with no hours, so
// 3600.2 s is 60m0s.
TEST(GameOverTime, TheTotalIsRoundedBeforeItIsSplit) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{725.0, "12m5s"}, Case{119.6, "2m0s"}, Case{59.4, "0m59s"}, Case{0.0, "0m0s"},
                          Case{-3.0, "0m0s"}, Case{3600.2, "60m0s"}})
        EXPECT_EQ(GameOver::time_text(c.seconds), c.text) << c.seconds;
}

TEST_F(GameOverTest, TheSummaryShowsScoreTimeAndOnlyTheCurrenciesGained) {
    game::Difficulty& d = svc().difficulty;
    // The battle time is in milliseconds: 725'000 is 725 s, which is 12 * 60 + 5. The gold rate is
    // then 1450 / 725 = 2 per second.
    d.time = 725'000.0;
    d.set_wave(7);
    d.currency_record["gold"] = 1450.0;
    open("win");
    EXPECT_EQ(summary->title_label()->text(), "CONGRATULATIONS");
    EXPECT_EQ(summary->score_label()->text(), "Score 7");
    EXPECT_EQ(summary->time_label()->text(), "Time 12m5s");
    EXPECT_TRUE(summary->currency_panel()->is_visible());
    EXPECT_TRUE(summary->currency_row("gold")->is_visible());
    EXPECT_EQ(summary->per_second_label("gold")->text(), "2/s");
    for (const char* absent : {"paper", "ruby", "material"}) {
        // The row has to exist and merely be hidden. Without this check a missing row would be
        // dereferenced on the next line.
        ASSERT_NE(summary->currency_row(absent), nullptr) << absent;
        EXPECT_FALSE(summary->currency_row(absent)->is_visible()) << absent;
        EXPECT_FALSE(summary->per_second_label(absent)->is_visible()) << absent;
    }
    EXPECT_EQ(summary->relic_columns(), GameOver::COLUMNS_WITH_CURRENCIES);
    EXPECT_FALSE(summary->relic_panel()->is_visible());
}

TEST_F(GameOverTest, WithNoBattleTimeEveryRateIsZero) {
    game::Difficulty& d = svc().difficulty;
    // A battle time of zero would make the rate a division by zero, so gains of 30 and 4 must
    // still read as 0/s. The material count comes from the relic service and not from the currency
    // record.
    d.time = 0.0;
    d.currency_record["gold"] = 30.0;
    svc().relics.material_count = 4;
    open();
    EXPECT_EQ(summary->per_second_label("gold")->text(), "0/s");
    EXPECT_EQ(summary->per_second_label("material")->text(), "0/s");
    EXPECT_EQ(summary->per_second(0.0), "0/s");
    EXPECT_EQ(summary->time_label()->text(), "Time 0m0s");
}

TEST_F(GameOverTest, WithoutGainsTheRelicGridTakesTheWholeWidth) {
    game::Relics& r = svc().relics;
    ASSERT_FALSE(r.all_relics().empty());
    const std::string relic = r.all_relics().front().key;
    // The same relic is both pinned and owned, yet the grid must list it once.
    r.pinned_relics = {relic};
    r.current_relics = {relic};
    open();
    EXPECT_FALSE(summary->currency_panel()->is_visible());
    EXPECT_TRUE(summary->relic_panel()->is_visible());
    EXPECT_EQ(summary->relic_columns(), GameOver::COLUMNS_ALONE);
    EXPECT_EQ(summary->relic_grid()->showing_keys, std::vector<std::string>{relic});
}

TEST_F(GameOverTest, TheCountdownRunsInRealTimeAndRestartsOnce) {
    research_restart();
    open();
    EXPECT_TRUE(summary->auto_restart_box()->is_visible());
    EXPECT_EQ(box_text(), "Restart(5.00)");
    ASSERT_TRUE(summary->counting_down());
    // The ring beside the box starts full and empties with the time left.
    game::Circle* ring = summary->countdown_ring();
    EXPECT_TRUE(ring->is_visible_in_tree());
    EXPECT_DOUBLE_EQ(ring->value(), 1.0);
    // The pause and the threefold time scale would stop or speed up a timer in game time. The
    // countdown must ignore both.
    svc().global.pause(true);
    tree.set_time_scale(3.0);
    run(2.0);
    EXPECT_EQ(restarts, 0);
    // Nine characters cover the word, the bracket and the digit of the whole seconds; the
    // hundredths depend on how the frames add up. Three of five seconds left also puts the ring at
    // 3 / 5 = 0.6.
    EXPECT_EQ(box_text().substr(0, 9), "Restart(3");
    EXPECT_NEAR(ring->value(), 0.6, 0.02);
    // 2.0 s + 3.2 s is just past the five seconds, so the restart has happened once.
    run(3.2);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(go_backs, 0);
    EXPECT_FALSE(summary->is_visible());
    // Runs longer than another full countdown, to show that the closed summary does not fire
    // again.
    run(6.0);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameOverTest, FasterRestartWaitsOneSecond) {
    research_restart();
    svc().global.faster_restart = true;
    open();
    EXPECT_EQ(box_text(), "Restart(1.00)");
    run(1.1);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameOverTest, ARetreatNeverRestartsByItselfButTheBoxStillWorks) {
    research_restart();
    open("lose", true);
    EXPECT_FALSE(summary->counting_down());
    // After a retreat the box still changes the setting and stores it in the save data, but
    // ticking it must not start the countdown. The text therefore stays at the full wait.
    summary->auto_restart_box()->set_pressed(false);
    EXPECT_FALSE(svc().global.auto_restart);
    EXPECT_EQ(svc().saves.data()["settings"]["auto_restart"], false);
    summary->auto_restart_box()->set_pressed(true);
    EXPECT_TRUE(svc().global.auto_restart);
    EXPECT_FALSE(summary->counting_down());
    EXPECT_EQ(box_text(), "Restart(5.00)");
    run(6.0);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(summary->countdown_ring()->is_visible_in_tree()) << "no ring when nothing counts";
}

TEST_F(GameOverTest, WithoutTheResearchTheBoxIsHiddenAndNothingCounts) {
    // Makes sure that the setting itself is on, so the missing research is the one reason why
    // nothing counts.
    ASSERT_TRUE(svc().global.auto_restart);
    open();
    EXPECT_FALSE(summary->auto_restart_box()->is_visible());
    EXPECT_FALSE(summary->counting_down());
    run(6.0);
    EXPECT_EQ(restarts, 0);
}

TEST_F(GameOverTest, UntickingStopsTheCountdownAndTickingStartsItFromTheFullWait) {
    research_restart();
    open();
    run(3.0);
    summary->auto_restart_box()->set_pressed(false);
    EXPECT_FALSE(summary->counting_down());
    summary->auto_restart_box()->set_pressed(true);
    EXPECT_NEAR(summary->countdown()->time_left(), GameOver::RESTART_WAIT, 1e-9);
    // Had the old countdown gone on, 3 s + 4 s would have passed its end. The new one is at 4 s
    // and fires after the next 1.2 s.
    run(4.0);
    EXPECT_EQ(restarts, 0);
    run(1.2);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameOverTest, TheRaisedDifficultyStopsAtTheHighestUnlocked) {
    research_restart();
    svc().global.auto_add_difficulty = true;
    game::Difficulty& d = svc().difficulty;
    // The first restart raises the difficulty from 2 to the limit of 3. The second finds it at the
    // limit and leaves it there, but still restarts.
    d.set_max_available_difficulty(3);
    d.set_difficulty(2);
    open();
    run(5.2);
    EXPECT_EQ(d.difficulty(), 3);
    EXPECT_EQ(restarts, 1);
    open();
    run(5.2);
    EXPECT_EQ(d.difficulty(), 3);
    EXPECT_EQ(restarts, 2);
}

TEST_F(GameOverTest, EachClosingEmitsExactlyOneEnding) {
    research_restart();
    open();
    run(0.5);
    summary->ok_button()->pressed.emit();
    // The second press comes while the popup is already closing and must not add another go_back.
    // The 6 s afterwards show that the countdown was stopped as well.
    summary->ok_button()->pressed.emit();
    run(6.0);
    EXPECT_EQ(go_backs, 1);
    EXPECT_EQ(restarts, 0);

    open();
    run(0.5);
    summary->restart_button()->pressed.emit();
    // The restart has already been chosen, so closing during the slide-out may not turn it into a
    // go_back or add one.
    summary->press_close();
    run(6.0);
    EXPECT_EQ(go_backs, 1);
    EXPECT_EQ(restarts, 1);

    // With automatic restart off, closing the summary means going back.
    svc().global.auto_restart = false;
    open();
    run(0.5);
    summary->press_close();
    run(0.5);
    EXPECT_EQ(go_backs, 2);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameOverTest, TheCancelKeyDoesNotCloseTheSummary) {
    open();
    // Lets the popup open fully, so that the key reaches a summary that could be closed.
    run(0.5);
    key(engine::key::kEscape);
    run(0.5);
    EXPECT_TRUE(summary->is_visible());
    EXPECT_EQ(go_backs, 0);
}

}  // namespace
