/*
 * Feeds small trait tables written as CSV text to TraitReport and checks its findings: rows that
 * can never have an effect, factors that start at 0, keys read by code without a row, and what a
 * row's super levels add to the rows it feeds. Every test builds its table through table(), so the
 * rows shown are the whole table.
 */
#include <gtest/gtest.h>

#include "game/devtools/trait_report.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

constexpr const char* kHeader = "key,start_value,growth,growth_type,max,level_required,holding,combinations\n";

// Puts the header line in front, so callers pass data rows only; each row needs its own line end
// and all eight columns, empty ones included.
SkillBoosts table(const std::string& rows) { return skills_test::traits(std::string(kHeader) + rows); }

TEST(TraitReport, FlagsRowsThatCanNeverChangeAnything) {
    const SkillBoosts t = table(
        "skill_power,1,0.1,,5,0,FALSE,\n"     // read by code and grows
        "loose_end,0,1,,3,0,FALSE,\n"         // read by nothing, feeds nothing
        "dud_feeder,0,0,,3,0,FALSE,skill_power\n"  // feeds, but its value stays 0
        "capped_feeder,0,1,,0,0,FALSE,skill_power\n"  // max 0: own levels never count
        "fed_flat,0,0,,1,0,FALSE,\n"          // no growth of its own...
        "feeder,0,1,,3,0,FALSE,skill_power\n"
        "aiming,0,0,,1,0,FALSE,\n"            // read by code, never moves, nothing feeds it
        "pierce,0,0,,1,0,FALSE,\n"            // ...but fed below, so it moves
        "pierce_feeder,0,1,,1,0,FALSE,pierce\n");
    EXPECT_EQ(TraitReport(t).inert_rows(),
              (std::vector<std::string>{"loose_end", "dud_feeder", "capped_feeder", "fed_flat", "aiming"}));
}

TEST(TraitReport, FactorsAtZeroAndKeysWithoutRow) {
    const SkillBoosts t = table("skill_power,0,0.1,,5,0,FALSE,\nsize_scale,1,0.1,,5,0,FALSE,\n"
                                "add_dice_point,0,1,,5,0,FALSE,\n");
    const TraitReport report(t);
    // size_scale grows by the same 0.1 but starts at 1, so it stays out.
    EXPECT_EQ(report.factors_at_zero(), (std::vector<std::string>{"skill_power", "add_dice_point"}));
    const auto missing = report.keys_without_row();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "unlock_super_attack"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "size_scale"), missing.end());
    EXPECT_NE(report.text().find("Factors that start at 0: skill_power, add_dice_point"), std::string::npos);
}

TEST(TraitReport, SuperLevelsCountRepeatsAndSkipNothingFed) {
    const SkillBoosts t = table("boom,0,1,,1,0,FALSE,size_scale size_scale only_one\n"
                                "fizzle,0,0,,1,0,FALSE,size_scale\n"
                                "size_scale,1,0.1,,5,0,FALSE,\nonly_one,0,1,,1,0,FALSE,\n");
    const TraitReport report(t);
    // boom names size_scale twice, which adds up to +2. The expected order is by name, not the
    // order in boom's list.
    EXPECT_EQ(report.super_levels("boom"), (std::vector<std::string>{"only_one +1", "size_scale +2"}));
    // fizzle starts at 0 and never grows, so it has nothing to pass on.
    EXPECT_TRUE(report.super_levels("fizzle").empty());
    EXPECT_TRUE(report.super_levels("no_such_row").empty());
}

}  // namespace
}  // namespace game
