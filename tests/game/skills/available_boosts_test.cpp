#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::StubFighter;
using skills_test::traits;
using List = std::vector<std::string>;

// Each row isolates one rule of the offer filter.
constexpr const char* kTraits =
    "key,start_value,growth,growth_type,max,level_required,holding,conflicts,combinations,q_skills,maxed_q_skills,"
    "cost_more_mp\n"
    "a,0,1,,3,0,FALSE,,,,,FALSE\n"
    "b,0,1,,3,0,FALSE,,,,,FALSE\n"
    "endless,0,1,,INF,0,FALSE,,,,,FALSE\n"
    "late,0,1,,1,5,FALSE,,,,,FALSE\n"
    "needs,0,1,,1,0,FALSE,,,a b/endless,,FALSE\n"
    "after_a,0,1,,1,0,FALSE,,,,a,FALSE\n"
    "foe,0,1,,1,0,FALSE,b,,,,FALSE\n"
    "cost_more,0,0.5,,10,0,FALSE,,,,,FALSE\n"
    "pricey,0,1,,5,0,FALSE,,cost_more,,,TRUE\n"
    "pricier,0,2,,5,0,FALSE,,cost_more,,,TRUE\n"
    "magic_control,0,0.25,,10,0,FALSE,,,,,FALSE\n";

class AvailableBoostsTest : public skills_test::ServicesTest {
protected:
    AvailableBoostsTest() : table(traits(kTraits)) {
        fighter = tree.root()->make_child<StubFighter>();
        skill = fighter->make_child<Skill>();
        skill->skill_name = "no offer list";  // the offers come from the added list alone
        skill->mana_cost = 6;
        skill->use_trait_table(table);
        skill->start(*fighter);
        skill->refresh_boost();
    }
    List offer(const List& added, double mp = 100, const List& banned = {}, int level = 0) {
        return SkillFactory::available_boosts(*skill, mp, added, banned, level);
    }
    void hold(std::string_view key, int n = 1) {
        skill->add_boost(key, n);
        skill->refresh_boost();
    }

    SkillBoosts table;
    StubFighter* fighter = nullptr;
    Skill* skill = nullptr;
};

TEST_F(AvailableBoostsTest, AddedBannedAndConflictingKeys) {
    EXPECT_EQ(offer({"a", "b", "a", "no_row"}), (List{"a", "b"}));
    EXPECT_EQ(offer({"a", "b"}, 100, {"b"}), (List{"a"}));
    hold("foe");
    EXPECT_EQ(offer({"a", "b", "foe"}), (List{"a"}));  // foe is maxed, b conflicts with it
}

TEST_F(AvailableBoostsTest, LevelPrerequisitesAndMaxima) {
    EXPECT_EQ(offer({"late"}, 100, {}, 4), List{});
    EXPECT_EQ(offer({"late"}, 100, {}, 5), List{"late"});
    EXPECT_EQ(offer({"needs", "after_a"}), List{});
    hold("a");
    EXPECT_EQ(offer({"needs"}), List{});  // half of "a b"
    hold("b");
    EXPECT_EQ(offer({"needs"}), List{"needs"});
    skill->decrease_boost("a", 1, true);
    hold("endless", 40);
    EXPECT_EQ(offer({"needs", "endless"}), (List{"needs", "endless"}));  // the other alternative; INF never maxes
    EXPECT_EQ(offer({"after_a"}), List{});
    hold("a", 3);
    EXPECT_EQ(offer({"after_a", "a"}), List{"after_a"});  // a is at its max
}

TEST_F(AvailableBoostsTest, TraitsThatRaiseTheCostNeedTheMana) {
    // 6 x (1 + 0.5) = 9 fits 10 mana; 6 x (1 + 1.0) = 12 does not.
    EXPECT_EQ(offer({"pricey", "pricier"}, 10), List{"pricey"});
    EXPECT_EQ(offer({"pricey", "pricier"}, 12), (List{"pricey", "pricier"}));
    hold("magic_control", 2);  // half the cost off: 6 x (1 - 0.5 + 1.0) = 9
    EXPECT_EQ(offer({"pricey", "pricier"}, 10), (List{"pricey", "pricier"}));
}

TEST_F(AvailableBoostsTest, AHeroRowOffersItsListFirst) {
    skill->skill_name = "bat";
    // Of the row's list only magic_control is in this table; the added keys follow it.
    EXPECT_EQ(offer({"a", "magic_control"}), (List{"magic_control", "a"}));
}

}  // namespace
}  // namespace game
