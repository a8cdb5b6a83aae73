/*
 * Checks when the castle's figure shows itself, what a click on it sends out, and how its gem
 * moves over time. Each test writes progress straight into the shared services behind svc(), calls
 * check_show_mysterious() so that the castle looks at that state again, and then reads the figure.
 * Clicks and the ending travel over the signal bus, while the gem advances as the tree is run in
 * fixed frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/cpu_particles_2d.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/signals.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/mysterious.hpp"

namespace {

using game::Ascensions;
using game::Mysterious;
using game::svc;

constexpr double FRAME = 1.0 / 60.0;

class MysteriousTest : public game::fakes::ServicesTest {
protected:
    MysteriousTest() {
        // The castle hangs under the tree's root, so this is a borrowed pointer. A frame is ended
        // before a test body asks for the figure.
        castle = tree.root()->make_child<game::Castle>();
        end_frame();
    }
    Mysterious& figure() const { return castle->mysterious(); }
    Ascensions& a = svc().ascensions;
    game::Castle* castle = nullptr;
};

TEST_F(MysteriousTest, TheFigureWaitsForTheAscensionThenForTheEnding) {
    struct Case {
        const char* state;
        bool can_ascend;
        bool saved;
        bool watched;
        bool hidden_by_copy;
        bool visible, hint, staff;
    };
    // "may ascend" and "cut-scene copy" differ in one input, hidden_by_copy, so that flag alone
    // turns visible off while the hint stays on.
    const Case cases[] = {
        {"fresh start", false, false, false, false, false, true, false},
        {"may ascend", true, false, false, false, true, true, false},
        {"world saved", false, true, false, false, true, true, true},
        {"ending watched", false, true, true, false, true, false, true},
        {"cut-scene copy", true, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        svc().difficulty.set_max_available_difficulty(c.can_ascend ? 10 : 0);
        svc().difficulty.max_reached_wave = c.can_ascend ? Ascensions::REACH_WAVE : 0;
        // The rows share one set of services, so each input is rewritten per row; a leftover
        // "maou" would make a later row count as saved.
        a.defeated_bosses.clear();
        if (c.saved) a.defeated_bosses.push_back("maou");
        a.ending_watched = c.watched;
        castle->hide_mysterious = c.hidden_by_copy;
        castle->check_show_mysterious();
        EXPECT_EQ(figure().is_visible(), c.visible);
        EXPECT_EQ(figure().hint_shown(), c.hint);
        EXPECT_EQ(figure().staff_shown(), c.staff);
    }
}

TEST_F(MysteriousTest, AClickGoesOutOnTheBusAndTheEndingsFireworksStopAfterTheTalk) {
    a.defeated_bosses = {"maou"};
    castle->check_show_mysterious();
    int clicks = 0;
    svc().signals.mysterious_clicked_signal.connect([&] { ++clicks; });
    figure().figure_clicked();
    EXPECT_EQ(clicks, 1);
    svc().signals.show_ending_signal.emit();
    EXPECT_TRUE(castle->fireworks().is_emitting());
    // Set before the talk ends, so that dialogues_over() finds the ending already watched.
    a.ending_watched = true;
    svc().signals.dialogues_over();
    EXPECT_FALSE(castle->fireworks().is_emitting());
    EXPECT_FALSE(figure().hint_shown());
    figure().set_visible(false);
    figure().figure_clicked();  // a hidden figure takes no click
    EXPECT_EQ(clicks, 1);
}

TEST_F(MysteriousTest, TheGemGlowsWhileHeldAndRisesFromWhereItIsOnEachClick) {
    a.defeated_bosses = {"maou"};
    castle->check_show_mysterious();
    figure().gem_pressed(true);
    EXPECT_TRUE(figure().gem_glowing());
    figure().gem_pressed(false);
    EXPECT_FALSE(figure().gem_glowing());

    figure().gem_clicked();
    EXPECT_TRUE(figure().gem_floating());
    tree.run_for(0.2, FRAME);
    const float first = figure().gem_offset();
    EXPECT_LT(first, 0.0f);
    EXPECT_GT(first, -Mysterious::DIFF);
    figure().gem_pressed(false);  // no effect while it floats
    EXPECT_TRUE(figure().gem_glowing());
    // Clicked in mid-rise: the new target counts from the present offset, not from rest. With
    // first at -4 the top would be -4 - DIFF. Up is negative.
    figure().gem_clicked();
    tree.run_for(Mysterious::RISE_TIME + FRAME, FRAME);
    const float top = figure().gem_offset();
    EXPECT_NEAR(top, first - Mysterious::DIFF, 0.3f);
    // The fall takes |target| / 30 seconds from there.
    tree.run_for(std::abs(first - Mysterious::DIFF) / Mysterious::FALL_SPEED + 0.1, FRAME);
    EXPECT_NEAR(figure().gem_offset(), 0.0f, 1e-3f);
    EXPECT_FALSE(figure().gem_floating());
    EXPECT_FALSE(figure().gem_glowing());
}

}  // namespace
