/*
 * Tests the screen on which modes, the difficulty and the start options are chosen, together with
 * the Difficulty service it writes to. Ticking a box changes three things that have to agree: the
 * box, the mode in the service and the screen's ordered list of chosen modes. Research rows set
 * how many modes may be on and which start options show, and the screen picks them up when it
 * opens, so tests set them before pop. The difficulty in the service is one below the number shown
 * on the screen.
 */
#include <gtest/gtest.h>

#include "engine/i18n/translations.hpp"
#include "game/core/files.hpp"

#include <memory>
#include <string>

#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/game_mode.hpp"
#include "game/ui/spin.hpp"
#include "popup_fixture.hpp"

namespace {

using game::Difficulty;
using game::GameMode;
using game::svc;

class GameModeTest : public game::fakes::PopupTest {
protected:
    GameModeTest() {
        // The shipped texts: the summary's and the modes' lines are formatted from them.
        (void)game::Files::load_translations(engine::translations());
        auto owned = std::make_unique<game::PopupLayer>();
        screen = owned->make_child<GameMode>();
        place(std::move(owned));
    }
    // Every mode of the first timeline unlocked (the highest unlocked difficulty reaches 10).
    void unlock_modes(int difficulty_index) {
        Difficulty& d = svc().difficulty;
        // The limit is raised before the difficulty is set, so that the wanted value is already
        // available. An argument of 9 corresponds to the shown difficulty 10.
        d.set_max_available_difficulty(10);
        d.set_difficulty(difficulty_index);
    }
    void allow(int modes) { svc().global_tree.set_row("max_mode_choose", {double(modes), 0.0, false}); }
    // Goes through the check box and not through the service, so that the screen's own handler
    // runs and applies the limit.
    void tick(std::string_view mode) { screen->mode_box(mode)->set_pressed(true); }

    // The translation table is shared by the whole process, so it is emptied for the tests that
    // expect bare keys.
    ~GameModeTest() override { engine::translations().clear(); }

    GameMode* screen = nullptr;
};

TEST_F(GameModeTest, ATickBeyondTheLimitUnticksTheOldestMode) {
    unlock_modes(9);
    allow(2);
    screen->pop();
    tick(Difficulty::RAMPAGE);
    tick(Difficulty::TOUGH);
    // This third tick exceeds the limit of two. The list is kept oldest first, so RAMPAGE at its
    // front is the one to go, which leaves TOUGH and CROWDED.
    tick(Difficulty::CROWDED);
    const Difficulty& d = svc().difficulty;
    EXPECT_FALSE(screen->mode_box(Difficulty::RAMPAGE)->is_pressed());
    EXPECT_FALSE(d.get_mode(Difficulty::RAMPAGE));
    EXPECT_TRUE(d.get_mode(Difficulty::TOUGH));
    EXPECT_TRUE(d.get_mode(Difficulty::CROWDED));
    EXPECT_EQ(screen->chose_mode, (std::vector<std::string>{std::string(Difficulty::TOUGH), std::string(Difficulty::CROWDED)}));
    EXPECT_EQ(screen->count_label()->text(), "(2/2)");

    screen->mode_box(Difficulty::TOUGH)->set_pressed(false);
    EXPECT_FALSE(d.get_mode(Difficulty::TOUGH));
    EXPECT_EQ(screen->count_label()->text(), "(1/2)");
}

TEST_F(GameModeTest, WithNoModeAllowedATickUndoesItself) {
    unlock_modes(9);
    allow(0);
    screen->pop();
    // The box must come back unticked without any older mode to remove, since the list is empty
    // and the limit is zero.
    tick(Difficulty::RAMPAGE);
    EXPECT_FALSE(screen->mode_box(Difficulty::RAMPAGE)->is_pressed());
    EXPECT_FALSE(svc().difficulty.get_mode(Difficulty::RAMPAGE));
    EXPECT_TRUE(screen->chose_mode.empty());
    EXPECT_EQ(screen->count_label()->text(), "(0/0)");
}

TEST_F(GameModeTest, BeforeAnyAscensionALowDifficultyDisablesAndUnticksInfinite) {
    ASSERT_FALSE(svc().ascensions.ascensioned());
    unlock_modes(9);
    allow(3);
    screen->pop();
    tick(Difficulty::INFINITE);
    ASSERT_TRUE(svc().difficulty.infinite());
    // The shown 9 is stored as 8 and is too low for INFINITE, which has to leave the box, the
    // service and the list together. At the shown 10 the box can be used again.
    screen->on_difficulty_changed(9);  // the shown difficulty 9
    EXPECT_TRUE(screen->mode_box(Difficulty::INFINITE)->disabled());
    EXPECT_FALSE(screen->mode_box(Difficulty::INFINITE)->is_pressed());
    EXPECT_FALSE(svc().difficulty.infinite());
    EXPECT_TRUE(screen->chose_mode.empty());
    EXPECT_EQ(svc().difficulty.difficulty(), 8);
    screen->on_difficulty_changed(10);
    EXPECT_FALSE(screen->mode_box(Difficulty::INFINITE)->disabled());
}

TEST_F(GameModeTest, OpeningSwitchesOffAModeThatIsOnButLocked) {
    Difficulty& d = svc().difficulty;
    allow(3);
    // Both modes are set in the service before the screen opens, the way stored modes arrive, so
    // no tick has put them in the list. With the highest difficulty at 1, BOSS_RUSH is still
    // locked and must be switched off, or it would act without a visible box.
    d.set_mode(Difficulty::BOSS_RUSH, true);  // unlocked from the highest difficulty 4 on
    d.set_mode(Difficulty::RAMPAGE, true);
    d.set_max_available_difficulty(1);
    screen->pop();
    EXPECT_FALSE(screen->mode_box(Difficulty::BOSS_RUSH)->is_visible());
    EXPECT_FALSE(d.get_mode(Difficulty::BOSS_RUSH));
    // A stored mode that is shown enters the list as the screen first shows it.
    EXPECT_TRUE(screen->mode_box(Difficulty::RAMPAGE)->is_pressed());
    EXPECT_EQ(screen->chose_mode, std::vector<std::string>{std::string(Difficulty::RAMPAGE)});
    EXPECT_TRUE(screen->count_label()->is_visible());
}

TEST_F(GameModeTest, TheStartOptionsFollowResearchAndTheSpinner) {
    unlock_modes(0);
    screen->pop();
    EXPECT_FALSE(screen->start_wave_box()->is_visible());
    EXPECT_FALSE(screen->start_hero_box()->is_visible());
    run(0.5);
    screen->hide_pop();
    run(0.5);
    EXPECT_FALSE(screen->spinner()->emitting);  // closing stops the spinner's reports

    // The rows change while the screen is closed; the next pop must read them again and show both
    // boxes.
    svc().global_tree.set_row("start_wave", {10.0, 0.0, false});
    svc().global_tree.set_row("start_hero_count", {2.0, 0.0, false});
    screen->pop();
    EXPECT_TRUE(screen->start_wave_box()->is_visible());
    EXPECT_TRUE(screen->start_hero_box()->is_visible());
    // Connected after pop, so signals from the opening are not counted. The check asks for at
    // least one and leaves the exact number open.
    int changes = 0;
    svc().difficulty.game_mode_changed.connect([&] { ++changes; });
    screen->start_wave_box()->set_pressed(true);
    EXPECT_TRUE(svc().difficulty.add_start_wave);
    EXPECT_GE(changes, 1);
    screen->spinner()->set_value(5);
    // Makes the spinner report its value now instead of waiting for a frame. The shown 5 then
    // arrives in the service as 4.
    screen->spinner()->refresh();
    EXPECT_EQ(svc().difficulty.difficulty(), 4);
    EXPECT_NE(screen->max_wave_label()->text(), "");
}

}  // namespace
