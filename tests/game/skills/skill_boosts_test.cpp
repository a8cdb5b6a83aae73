/*
 * Tests the trait table on small tables written as CSV text, and then the table the game ships.
 * value() turns a level into a number, combinations() works out what owned traits feed to others,
 * and the lookups for weight, colour, name and icon serve the display and the sorting.
 * SkillBoosts::check inspects a loaded table and sorts its findings into errors and warnings. Most
 * tests need no services; hiding rows and the shipped table do, so those run on the
 * SkillBoostsService fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/core/colors.hpp"
#include "game/progression/ascensions.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::traits;

// Rows under this header need all eight fields, and an empty one still needs its comma. Tests with
// other columns write a header of their own, since columns are found by name and several may be
// left out.
constexpr const char* kHeader = "key,start_value,growth,growth_type,max,level_required,holding,combinations\n";

TEST(SkillBoostsValue, AdditiveAndExponentialRows) {
    const SkillBoosts table = traits(std::string(kHeader) +
                                     "add,0,0.1,,5,0,FALSE,\n"
                                     "exp,1,1.1,exponential,INF,0,FALSE,\n");
    struct Case {
        const char* key;
        int level;
        double additional;
        double expected;
    };
    // The cap applies to the trait's own level, not to the additional ones: "add" at level 9
    // counts as 5 and gives 0.5, and with 2 more it gives (5 + 2) × 0.1 = 0.7. An INF row has no
    // cap, so "exp" at 50 is the full 1.1 to the 50th. A key without a row gives 0 at any level.
    const Case cases[] = {
        {"add", 0, 0, 0.0},   {"add", 3, 0, 0.3},   {"add", 9, 0, 0.5},  {"add", 9, 2, 0.7},
        {"exp", 0, 0, 1.0},   {"exp", 2, 0, 1.21},  {"exp", 50, 0, std::pow(1.1, 50)},
        {"exp", 1, 0.5, std::pow(1.1, 1.5)},  // fractional levels through combinations
        {"none", 0, 0, 0.0},  {"none", 7, 3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(table.value(c.key, c.level, c.additional), c.expected, 1e-9)
            << c.key << " level " << c.level << " + " << c.additional;
}

TEST(SkillBoostsCombinations, FeedValuesWithoutChaining) {
    const SkillBoosts table = traits(std::string(kHeader) +
                                     "source,0,1,,3,0,FALSE,target target\n"
                                     "target,0,0.1,,10,0,FALSE,further\n"
                                     "further,0,1,,10,0,FALSE,\n"
                                     "halves,0,0.5,,10,0,FALSE,target\n");
    // Level 5 counts 3 levels, fed twice; the target's received levels are not passed on.
    TraitBonus fed = table.combinations({{"source", 5}});
    // The whole map is compared, which also proves that "further" got no entry: "target" is not
    // owned, and what it receives does not make it a source.
    EXPECT_EQ(fed, (TraitBonus{{"target", 6.0}}));
    // What a source adds is its value: 0.5 per level here.
    fed = table.combinations({{"halves", 3}, {"target", 2}});
    // Three levels of "halves" are worth 3 × 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(fed["target"], 1.5);
    // "target" passes on its own two levels, 2 × 0.1 = 0.2. If the received 1.5 were counted as
    // well, this would be 0.35.
    EXPECT_DOUBLE_EQ(fed["further"], 0.2);
    // A target not owned still moves by what it receives.
    EXPECT_NEAR(table.value("target", 0, 6.0), 0.6, 1e-12);
    // An owned key that has no row is passed over and leaves no entry.
    EXPECT_TRUE(table.combinations({{"missing", 4}}).empty());
}

TEST(SkillBoostsMaxed, CapAndInfinity) {
    const SkillBoosts table = traits(std::string(kHeader) +
                                     "capped,0,1,,3,0,FALSE,\n"
                                     "endless,0,1,,INF,0,FALSE,\n");
    // An empty map of owned traits counts as level 0.
    EXPECT_FALSE(table.maxed("capped", {}));
    EXPECT_FALSE(table.maxed("capped", {{"capped", 2}}));
    EXPECT_TRUE(table.maxed("capped", {{"capped", 3}}));
    // maxed() stays false for an INF row however high the level, so a caller that has to tell the
    // two kinds apart asks infinite().
    EXPECT_FALSE(table.maxed("endless", {{"endless", 1000000}}));
    EXPECT_TRUE(table.infinite("endless"));
    EXPECT_FALSE(table.infinite("capped"));
}

TEST(SkillBoostsOrder, WeightsColoursAndTies) {
    // The tiers are written in mixed case on purpose, as "Rare" and "epic" have to match like
    // "LEGENDARY" does. The last row has no tier at all and is expected to sort among the commons.
    const SkillBoosts table = traits(
        "key,start_value,growth,max,level_required,holding,tier,show_name\n"
        "c,0,1,3,0,FALSE,COMMON,COMMON_B\n"
        "r,0,1,3,0,FALSE,Rare,RARE_A\n"
        "e,0,1,3,0,FALSE,epic,EPIC_A\n"
        "l,0,1,3,0,FALSE,LEGENDARY,LEG_A\n"
        "u,0,1,3,0,FALSE,UNCOMMON,COMMON_A\n"
        "i,0,1,INF,0,FALSE,COMMON,AAA\n"
        "lower,0,1,3,0,FALSE,,common_c\n");
    struct Case {
        const char* key;
        int weight;
        engine::Color color;
    };
    // The weight doubles from tier to tier, with uncommon counted as common. An unlimited trait
    // weighs 100 whatever its tier, but its colour still comes from the tier, so "i" is heavy and
    // has the normal colour.
    const Case cases[] = {
        {"c", 1, Colors::NORMAL},    {"r", 2, Colors::RARE},   {"e", 4, Colors::EPIC},
        {"l", 8, Colors::LEGENDARY}, {"u", 1, Colors::NORMAL}, {"i", 100, Colors::NORMAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.weight(c.key), c.weight) << c.key;
        EXPECT_EQ(table.boost_color(c.key), c.color) << c.key;
    }
    std::vector<std::string> keys = {"i", "l", "lower", "e", "c", "r", "u"};
    // sort_boosts has to be a strict ordering, as std::sort requires: lighter weights first, then
    // the name key. "i" has the name AAA, which would put it in front if names were compared
    // before weights.
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) { return table.sort_boosts(a, b); });
    // Commons by name key, capitals before small letters; the unlimited trait after every legendary.
    EXPECT_EQ(keys, (std::vector<std::string>{"u", "c", "lower", "r", "e", "l", "i"}));
}

TEST(SkillBoostsNames, ShowNameIconAndFallback) {
    const SkillBoosts named = traits(
        "key,start_value,growth,max,level_required,holding,show_name,icon\n"
        "move_speed,0,1,3,0,FALSE,MOVE_SPEED,boot\n"
        "plain,0,1,3,0,FALSE,,\n");
    EXPECT_EQ(named.boost_name("move_speed"), "MOVE_SPEED");
    // With a show_name column an empty cell stays empty. The name made from the key is used when
    // the table has no such column, as in the second table below.
    EXPECT_EQ(named.boost_name("plain"), "");
    EXPECT_EQ(named.icon("move_speed"), "boosts/boot.png");
    EXPECT_EQ(named.icon("plain"), "");

    const SkillBoosts unnamed = traits("key,start_value,growth,max,level_required,holding\n"
                                       "move_speed,0,1,3,0,FALSE\n");
    EXPECT_EQ(unnamed.boost_name("move_speed"), "Move Speed");
    // Underscores become spaces and a space goes before each capital, so a word in capitals comes
    // out letter by letter.
    EXPECT_EQ(SkillBoosts::capitalized("fire_BOLT_moveSpeed"), "Fire B O L T Move Speed");
}

TEST(SkillBoostsChoose, UniformPickAndEmpty) {
    const SkillBoosts table = traits(std::string(kHeader) + "a,0,1,,3,0,FALSE,\n");
    EXPECT_FALSE(table.choose_boost({}).has_value());
    // None of these keys has a row in the table, which shows that the pick is made from the offers
    // alone.
    const std::vector<std::string> offers = {"x", "y", "z"};
    int seen[3] = {};
    // A fixed seed on the shared generator makes the counts the same on each run.
    engine::global_random().set_seed(7);
    for (int i = 0; i < 3000; ++i) {
        auto pick = table.choose_boost(offers);
        ASSERT_TRUE(pick.has_value());
        ++seen[std::find(offers.begin(), offers.end(), *pick) - offers.begin()];
    }
    // A fair pick gives about 3000 / 3 = 1000 each with a standard deviation near 26, so a margin
    // of 150 leaves chance little room while a clear bias still fails.
    for (int n : seen) EXPECT_NEAR(n, 1000, 150);
}

class SkillBoostsService : public skills_test::ServicesTest {};

TEST_F(SkillBoostsService, HiddenRowsFollowAscensionAndTestMode) {
    const SkillBoosts table = traits(
        "key,start_value,growth,max,level_required,holding,hide_in_dict,hide_before_ascension\n"
        "shown,0,1,3,0,FALSE,FALSE,FALSE\n"
        "hidden,0,1,3,0,FALSE,TRUE,FALSE\n"
        "later,0,1,3,0,FALSE,FALSE,TRUE\n");
    EXPECT_FALSE(table.hide_in_dict("shown"));
    EXPECT_TRUE(table.hide_in_dict("hidden"));
    // Hidden because the fixture starts with no ascension; the steps below lift this in two
    // separate ways.
    EXPECT_TRUE(table.hide_in_dict("later"));
    EXPECT_FALSE(table.hide_in_dict("no_row"));
    test_mode_on();
    EXPECT_FALSE(table.hide_in_dict("later"));
    // Test mode has to be off again first, or the next check would pass without the ascension.
    svc().test.set_test(false);
    svc().ascensions.ascension = 1;
    EXPECT_FALSE(table.hide_in_dict("later"));
    // An ascension lifts hide_before_ascension, but not hide_in_dict.
    EXPECT_TRUE(table.hide_in_dict("hidden"));
}

TEST_F(SkillBoostsService, ShippedTableLoadsCleanAndNamesEveryKey) {
    const SkillBoosts& shipped = svc().skill_boosts;
    // Comes first because value() gives 0 for a key without a row, so an empty table would pass
    // the zero checks further down.
    ASSERT_FALSE(shipped.all().empty());
    for (const std::string& key : SkillFactory::named_trait_keys())
        EXPECT_NE(shipped.row(key), nullptr) << key;
    // The groups' level-0 values are what skills without the trait read.
    EXPECT_EQ(shipped.value("skill_power", 0), 1.0);
    EXPECT_EQ(shipped.value("add_dice_point", 0), 1.0);
    EXPECT_EQ(shipped.value("aiming", 0), 0.0);
    EXPECT_EQ(shipped.value("cast_speed", 0), 0.0);
    EXPECT_EQ(shipped.value("slow", 0), 0.0);
    // The fixture fails the test on any error or warning the load logged.
}

TEST(SkillBoostsCheck, MissingKeysAreOneErrorListingThemAll) {
    auto table = TraitTable::from_json(skills_test::csv_rows(std::string(kHeader) + "have,0,1,,3,0,FALSE,\n"));
    ASSERT_TRUE(table.ok());
    // "gone_a" is named twice to show that a key is counted and listed once, in the order of first
    // mention.
    const std::vector<std::string> named = {"have", "gone_a", "gone_b", "gone_a"};
    const TraitTableCheck found = SkillBoosts::check(*table, named);
    ASSERT_EQ(found.errors.size(), 1u);
    EXPECT_NE(found.errors[0].find("2 trait keys the game names have no row: gone_a, gone_b"), std::string::npos)
        << found.errors[0];
    EXPECT_TRUE(found.warnings.empty());
}

TEST(SkillBoostsCheck, RepeatChanceMustStayBelowOne) {
    struct Case {
        const char* rows;
        double base_repeat;
        bool error;
    };
    // The check takes the highest chance the table can reach: the capped level plus what feeders
    // add at their own caps, on top of the base a skill starts with. At 1 each cast would bring
    // another, so exactly 1 is already an error, as in 5 × 0.2 or 0.5 + 0.5. A feeder capped at 3
    // adds 2 × 3 = 6 levels, and 11 × 0.1 is 1.1. A feeder without a cap fails too.
    const Case cases[] = {
        {"repeat_cast,0,0.1,,5,0,FALSE,\n", 0.0, false},       // 0.5 at most
        {"repeat_cast,0,0.2,,5,0,FALSE,\n", 0.0, true},        // reaches 1
        {"repeat_cast,0,0.1,,INF,0,FALSE,\n", 0.0, true},      // grows without end
        {"repeat_cast,0,0.1,,5,0,FALSE,\n", 0.5, true},        // a row starting a skill at 0.5
        // Fed by another trait: 2 x (1 x 2 levels) = 4 more levels, 0.9 in all.
        {"repeat_cast,0,0.1,,5,0,FALSE,\nfeeder,0,1,,2,0,FALSE,repeat_cast repeat_cast\n", 0.0, false},
        {"repeat_cast,0,0.1,,5,0,FALSE,\nfeeder,0,1,,3,0,FALSE,repeat_cast repeat_cast\n", 0.0, true},
        {"repeat_cast,0,0.1,,5,0,FALSE,\nfeeder,0,1,,INF,0,FALSE,repeat_cast\n", 0.0, true},
    };
    for (const Case& c : cases) {
        auto table = TraitTable::from_json(skills_test::csv_rows(std::string(kHeader) + c.rows));
        ASSERT_TRUE(table.ok());
        const TraitTableCheck found = SkillBoosts::check(*table, {}, c.base_repeat);
        EXPECT_EQ(found.errors.size(), c.error ? 1u : 0u) << c.rows;
        // EXPECT_EQ does not end the test, so the list may still be empty here and must not be
        // indexed.
        if (c.error && !found.errors.empty()) {
            EXPECT_NE(found.errors[0].find("repeat_cast"), std::string::npos);
        }
    }
}

TEST(SkillBoostsCheck, KeysWithoutARowAreNamedWithTheRowNamingThem) {
    // "target wraith/feeder" shows that both a space and a slash separate keys: "wraith" is the
    // one reported, as the other two have rows.
    auto table = TraitTable::from_json(skills_test::csv_rows(
        "key,start_value,growth,max,level_required,holding,combinations,maxed_q_skills,conflicts,q_skills\n"
        "feeder,0,1,3,0,FALSE,target ghost target,,,\n"
        "target,0,1,3,0,FALSE,,phantom,,\n"
        "picky,0,1,3,0,FALSE,,,spook,target wraith/feeder\n"));
    ASSERT_TRUE(table.ok());
    const TraitTableCheck found = SkillBoosts::check(*table, {});
    // The errors follow the order of the rows, which the indexes below rely on.
    ASSERT_EQ(found.errors.size(), 2u);
    EXPECT_NE(found.errors[0].find("row \"feeder\" names \"ghost\" in combinations"), std::string::npos)
        << found.errors[0];
    EXPECT_NE(found.errors[1].find("row \"target\" names \"phantom\" in maxed_q_skills"), std::string::npos)
        << found.errors[1];
    // Conflicts and prerequisites are only compared, so they warn.
    ASSERT_EQ(found.warnings.size(), 2u);
    EXPECT_NE(found.warnings[0].find("\"spook\" in conflicts"), std::string::npos) << found.warnings[0];
    EXPECT_NE(found.warnings[1].find("\"wraith\" in q_skills"), std::string::npos) << found.warnings[1];
}

TEST(SkillBoostsCheck, FactorsStartAtOneAndBadTintsWarn) {
    // Level 0 reads the start value, and a factor is multiplied in, so "skill_power" starting at 0
    // would wipe out the damage of a skill without the trait. "red" and "muddy" start at 0 as well
    // and raise no error, since they are not factors.
    auto table = TraitTable::from_json(skills_test::csv_rows(
        "key,start_value,growth,max,level_required,holding,boost_tint\n"
        "skill_power,0,0.1,5,0,FALSE,\n"
        "size_scale,1,0.1,5,0,FALSE,\n"
        "red,0,1,5,0,FALSE,ff0000\n"
        "muddy,0,1,5,0,FALSE,notacolour\n"));
    ASSERT_TRUE(table.ok());
    const TraitTableCheck found = SkillBoosts::check(*table, {});
    ASSERT_EQ(found.errors.size(), 1u);
    EXPECT_NE(found.errors[0].find("\"skill_power\" starts at 0"), std::string::npos) << found.errors[0];
    ASSERT_EQ(found.warnings.size(), 1u);
    EXPECT_NE(found.warnings[0].find("\"muddy\""), std::string::npos) << found.warnings[0];
}

}  // namespace
}  // namespace game
