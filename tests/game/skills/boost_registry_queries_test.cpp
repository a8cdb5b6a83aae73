/*
 * Checks that a skill takes super chance and reload speed from the live boost registry through its
 * fighter. A fresh registry must answer like the fixed start values, and additions must reach the
 * player's side only. The skill is started on its fighter before anything is read, since
 * registry() is the fighter's to give.
 */
#include <gtest/gtest.h>

#include "game/combat/all_boosts.hpp"
#include "game/skills/boost_registry_queries.hpp"
#include "game/skills/skill.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

// A fighter that hands its skills the live registry, as the real fighters do.
class LiveFighter : public skills_test::StubFighter {
public:
    const RegistryQueries& registry() const override { return BoostRegistryQueries::live(); }
};

class BoostRegistryQueriesTest : public skills_test::ServicesTest {
protected:
    BoostRegistryQueriesTest() {
        fighter = tree.root()->make_child<LiveFighter>();
        skill = fighter->make_child<Skill>();
        skill->skill_name = "fixture";
        skill->use_trait_table(table);
        skill->start(*fighter);
        skill->refresh_boost();
    }

    SkillBoosts table;
    LiveFighter* fighter = nullptr;
    Skill* skill = nullptr;
};

TEST_F(BoostRegistryQueriesTest, AFreshRegistryAnswersTheStartValues) {
    const RegistryQueries& live = BoostRegistryQueries::live();
    const RegistryQueries& start = RegistryQueries::start_values();
    EXPECT_DOUBLE_EQ(live.super_chance(), start.super_chance());
    for (auto side : {"player", "enemy"}) EXPECT_DOUBLE_EQ(live.ammo_reload(side), start.ammo_reload(side)) << side;
}

TEST_F(BoostRegistryQueriesTest, SkillsReadTheRegistrysAdditionsForThePlayerOnly) {
    skill->super_chance = 0.1;
    skill->bullet_reload = 6.0;
    svc().all_boosts.add_boost(Boosts::SUPER_CHANCE, 0.05);
    svc().all_boosts.add_boost(Boosts::AMMO_RELOAD, 1.0);
    // The skill gives 0.1 and the test adds 0.05; the 0.02 is there before any addition.
    EXPECT_DOUBLE_EQ(skill->real_super_chance(), 0.1 + 0.02 + 0.05);
    // The added 1.0 doubles the registry's share from 1 to 2, so the reload takes 6 / 3 = 2 s.
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 6.0 / (1.0 + 2.0));
    // Monsters never gain the player's boosts.
    fighter->fighter_side = "enemy";
    // The same skill now gets 6 / 2 = 3 s: the enemy side keeps the start value of 1.
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 6.0 / (1.0 + 1.0));
}

}  // namespace
}  // namespace game
