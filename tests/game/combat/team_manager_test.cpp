/*
 * Places heroes from the catalogue through TeamManager and checks which teams form, which boosts
 * they add and which signals fire. Adding a hero enters it in the teams on its list, and a team's
 * second and later members each add that team's bonus to AllBoosts. The bonuses live there, apart
 * from the member lists, so clearing the teams does not undo them. Nothing happens until the
 * team_unlocked research row is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/team_manager.hpp"
#include "game/combat/teams.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using namespace game::Boosts;
using game::svc;

class TeamManagerTest : public game::fakes::ServicesTest {
protected:
    TeamManagerTest() {
        svc().team_manager.team_changed.connect([this] { ++changes; });
    }
    game::TeamManager& teams() { return svc().team_manager; }
    double value(Key k) { return svc().all_boosts.value(k); }
    void unlock() { svc().global_tree.set_row("team_unlocked", {1.0, 0.0, false}); }
    // The catalogue has two heroes of some teams; a third member is a copy under a new key.
    std::string third_member_of(std::string_view team) {
        // Copied by value, so growing HEROES below cannot leave it dangling. The team list is then
        // cut to the one team, which keeps other teams' bonuses out of the sum.
        game::Heroes::HeroRow extra = svc().heroes.HEROES.front();
        extra.key = "Extra " + std::string(team);
        extra.team = {std::string(team)};
        svc().heroes.HEROES.push_back(extra);
        return extra.key;
    }
    void place(const std::vector<std::string>& keys) {
        for (const auto& k : keys) teams().add_to_team(k);
    }
    int changes = 0;
};

TEST_F(TeamManagerTest, NothingBeforeTheResearch) {
    place({"Fire Master", "Fire Gunner"});
    EXPECT_TRUE(teams().teams().empty());
    EXPECT_DOUBLE_EQ(value(DAMAGE_SCALE), 1.0);
    EXPECT_EQ(changes, 0);
}

TEST_F(TeamManagerTest, EveryMemberBeyondTheFirstAddsTheRow) {
    unlock();
    struct Case {
        const char* team;
        std::vector<std::string> members;
        Key key;
        // The state after two additions: 1 + 2 x 0.3 = 1.6 where they add up, 1.1 x 1.1 = 1.21
        // where they multiply. For SUMMON_COUNT it is the gain over the earlier value.
        double expected;
    };
    const Case cases[] = {
        {"TEAM_FIRE", {"Fire Master", "Fire Gunner"}, DAMAGE_SCALE, 1.6},
        {"TEAM_FIRE", {"Fire Master", "Fire Gunner"}, FIRE, 0.2},
        {"TEAM_NORMAL", {"Researcher", "Cheer Leader"}, BOSS_DAMAGE, 1.21},  // multiplies
        {"TEAM_SUMMONERS", {"Leaf Elf", "Dark Fox Master"}, SUMMON_COUNT, 2.0},
    };
    for (const Case& c : cases) {
        // clear() leaves the bonuses of the previous case in place, so the boosts need a reset of
        // their own.
        svc().all_boosts.reset();
        teams().clear();
        const std::string third = third_member_of(c.team);
        const double before = value(c.key);
        teams().add_to_team(c.members[0]);
        EXPECT_DOUBLE_EQ(value(c.key), before) << c.team << ": the first member adds nothing";
        place({c.members[1], third});
        EXPECT_NEAR(value(c.key) - (c.key == SUMMON_COUNT ? before : 0.0), c.expected, 1e-12) << c.team;
        EXPECT_EQ(teams().members(c.team), (std::vector<std::string>{c.members[0], c.members[1], third}));
    }
}

TEST_F(TeamManagerTest, AHeroPlacedTwiceCountsOnce) {
    unlock();
    place({"Fire Master", "Fire Gunner", "Fire Gunner", "Fire Master"});
    EXPECT_NEAR(value(DAMAGE_SCALE), 1.3, 1e-12);
    EXPECT_EQ(teams().members("TEAM_FIRE").size(), 2u);
    // The signal fires on each call, even when the hero is already a member and no bonus is added.
    EXPECT_EQ(changes, 4);
    // Membership is the hero's whole team list, in row order.
    EXPECT_EQ(teams().members("TEAM_ONE"), (std::vector<std::string>{"Fire Master"}));
    EXPECT_EQ(teams().members("TEAM_AMMO_GUYS"), (std::vector<std::string>{"Fire Gunner"}));
    EXPECT_EQ(teams().teams().front().first, "TEAM_FIRE");
}

TEST_F(TeamManagerTest, CastleHitPointTeamsSignalAtEachAddition) {
    unlock();
    int castle = 0;
    const double before = value(CASTLE_HP);
    svc().all_boosts.castle_hp_boost_changed.connect([&] { ++castle; });
    // Earth: Black Hole Mage, Orc Hunter, Jester; Dark: Black Hole Mage also.
    place({"Black Hole Mage", "Orc Hunter", "Jester", "Witch"});
    EXPECT_EQ(castle, 3);  // Earth twice, Dark once
    // Earth has three members, so two additions of 0.2; Dark has two, so one of 0.1.
    EXPECT_NEAR(value(CASTLE_HP) - before, 0.2 * 2 + 0.1, 1e-12);
}

TEST_F(TeamManagerTest, ClearForgetsMembersButKeepsTheBonuses) {
    unlock();
    place({"Fire Master", "Fire Gunner"});
    teams().clear();
    EXPECT_TRUE(teams().teams().empty());
    // Two placements and the clear itself.
    EXPECT_EQ(changes, 3);
    EXPECT_NEAR(value(DAMAGE_SCALE), 1.3, 1e-12);
    // A name that matches no team changes nothing.
    teams().add_boost("TEAM_NOBODY");
    EXPECT_NEAR(value(DAMAGE_SCALE), 1.3, 1e-12);
}

}  // namespace
