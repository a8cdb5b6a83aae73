/*
 * Feeds team lists to the team widget and checks the buttons it builds and the panel that a press
 * opens. refresh_teams() creates or reuses a button for each team that has a row, and pressed()
 * opens, switches or closes the panel. Stepping the tree at sixty frames a second moves the
 * panel's waits along, so the tests can look just before and just after a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/team_manager.hpp"
#include "game/core/colors.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/flat_button.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/team_widget.hpp"

namespace {

using game::svc;
using game::TeamWidget;

class TeamWidgetTest : public game::fakes::ServicesTest {
protected:
    TeamWidgetTest() {
        // The heroes are set up before the widget exists. Fire Master counts as owned from the
        // start: the panel test finds it after adding only Witch.
        svc().heroes.init();
        widget = tree.root()->make_child<TeamWidget>();
    }
    void step(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.3 s is 18 frames even if the
        // product comes out slightly below 18.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) tree.step(1.0 / 60.0);
    }
    TeamWidget* widget = nullptr;
};

TEST_F(TeamWidgetTest, ButtonsCountThePlacedHeroesOfEachTeam) {
    svc().global_tree.set_row("team_unlocked", {1.0, 0.0, false});
    svc().team_manager.add_to_team("Fire Master");
    widget->refresh_teams(svc().team_manager.teams());
    // Fire Master's teams, in its row order; nobody can join a team without a row.
    ASSERT_EQ(widget->teams().size(), 3u);
    const auto* fire = widget->team("TEAM_FIRE");
    ASSERT_TRUE(fire);
    // One placed hero out of the two the team needs; the colour stays the incomplete one until
    // both are there.
    EXPECT_EQ(fire->button->text(), "TEAM_FIRE(1/2)");
    EXPECT_EQ(fire->button->color(), game::Colors::TEAM_INCOMPLETE);
    EXPECT_FLOAT_EQ(fire->button->modulate().a, 0.8f);
    EXPECT_FALSE(widget->teams()[0].button->line()->is_visible());
    EXPECT_TRUE(widget->teams()[1].button->line()->is_visible());
    // A team without a row gets no button, and the teams left out of this list keep theirs, so the
    // count stays at three.
    widget->refresh_teams({{"TEAM_NOBODY", {"Fire Master"}}});
    EXPECT_EQ(widget->teams().size(), 3u);

    svc().team_manager.add_to_team("Fire Gunner");
    widget->refresh_teams(svc().team_manager.teams());
    EXPECT_EQ(widget->teams().size(), 4u);  // the gunner's ammo team joins; the others are reused
    EXPECT_EQ(widget->team("TEAM_FIRE")->button->text(), "TEAM_FIRE(2/2)");
    EXPECT_EQ(widget->team("TEAM_FIRE")->button->color(), game::Colors::TEAM_COMPLETE);

    widget->clear();
    EXPECT_TRUE(widget->teams().empty());
    EXPECT_FALSE(widget->open());
}

TEST_F(TeamWidgetTest, PressingOpensTheTeamWithItsHeroesAndBonus) {
    svc().heroes.add("Witch", 1, false);
    widget->clickable = true;
    // An empty list still yields a button, which the switch to TEAM_FIRE below needs.
    widget->refresh_teams({{"TEAM_ONE", {"Ice Rat"}}, {"TEAM_FIRE", {}}});
    std::vector<std::string> clicked;
    widget->item_clicked.connect([&](const std::string& k) { clicked.push_back(k); });
    widget->pressed("TEAM_ONE");
    EXPECT_TRUE(widget->open());
    EXPECT_EQ(widget->current_team(), "TEAM_ONE");
    const auto tiles = widget->tiles();
    ASSERT_EQ(tiles.size(), 3u);  // uncommon first, then by key descending
    EXPECT_EQ(tiles[0]->current(), "Ice Rat");
    EXPECT_EQ(tiles[1]->current(), "Fire Master");
    // Witch is last although W sorts highest, so rarity outranks the key. Ice Rat precedes Fire
    // Master because keys run downwards.
    EXPECT_EQ(tiles[2]->current(), "Witch");
    EXPECT_FLOAT_EQ(tiles[0]->modulate().a, 1.0f);  // placed
    EXPECT_FLOAT_EQ(tiles[1]->modulate().a, 0.6f);  // owned, not placed
    EXPECT_FLOAT_EQ(tiles[2]->modulate().a, 0.6f);
    EXPECT_EQ(widget->bonus_label().text(), svc().all_boosts.team_description("TEAM_ONE", false, 1));
    tiles[0]->button()->pressed.emit();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Ice Rat"}));
    EXPECT_FLOAT_EQ(widget->team("TEAM_ONE")->button->modulate().a, 1.0f);

    // Another team: the panel closes, waits, and opens on it.
    widget->pressed("TEAM_FIRE");
    // open() turns false within the press; the panel opens on the new team during the next 0.6 s.
    EXPECT_FALSE(widget->open());
    step(0.6);
    EXPECT_TRUE(widget->open());
    EXPECT_EQ(widget->current_team(), "TEAM_FIRE");
    // The same team again closes it.
    widget->pressed("TEAM_FIRE");
    EXPECT_FALSE(widget->open());
    step(1.0);
    EXPECT_FALSE(widget->panel().is_visible());
}

TEST_F(TeamWidgetTest, AnAutoShrinkingPanelClosesAfterFiveSeconds) {
    widget->auto_shrink = true;
    // This blocks closing by a press but not by the timer, which still ends the panel between 4.9
    // and 5.2 s.
    widget->closeable = false;
    widget->refresh_teams({{"TEAM_ONE", {}}});
    widget->pressed("TEAM_ONE");
    step(4.9);
    EXPECT_TRUE(widget->open());
    step(0.3);
    EXPECT_FALSE(widget->open());
    EXPECT_FLOAT_EQ(widget->team("TEAM_ONE")->button->modulate().a, 0.8f);
    widget->pressed("TEAM_ONE");
    widget->pressed("TEAM_ONE");  // not closeable: a second press keeps it open
    EXPECT_TRUE(widget->open());
}

}  // namespace
