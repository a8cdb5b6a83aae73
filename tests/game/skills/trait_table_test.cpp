/*
 * Checks how CSV text becomes typed boost rows and how the two ways of loading treat bad cells.
 * Each test wraps a small CSV with csv_rows and hands it to TraitTable. from_json is strict: a
 * missing required column or a bad cell fails the whole load, so ok() comes before any use of the
 * table. read is lenient: it returns the table with a list of problems and leaves a neutral value
 * in a bad cell. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/skills/skill_boosts.hpp"
#include "game/skills/trait_table.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::csv_rows;

TEST(TraitTable, ReadsRowsTypedWithEmptyCellsAsTheirMeaning) {
    auto table = TraitTable::from_json(csv_rows(
        "key,start_value,growth,growth_type,max,tier,show_name,combinations,conflicts,level_required,holding,"
        "percentage,boost_tint\n"
        "a,0,0.1,,5,Rare,A_NAME,b b c,x,2,TRUE,,ff0000\n"
        "b,1,1.1,exponential,INF,,,,,0,FALSE,TRUE,\n"
        "c,0.00,1,,3,,,,,0,FALSE,FALSE,\n"));
    ASSERT_TRUE(table.ok()) << table.error().message;
    ASSERT_EQ(table->size(), 3u);
    const SkillBoostRow* a = table->find("a");
    ASSERT_NE(a, nullptr);
    // The cell "b b c" splits at the spaces and keeps its duplicate, so how often a key is listed
    // survives loading.
    EXPECT_EQ(a->combinations, (std::vector<std::string>{"b", "b", "c"}));
    EXPECT_EQ(a->conflicts, (std::vector<std::string>{"x"}));
    EXPECT_EQ(a->level_required, 2.0);
    EXPECT_TRUE(a->holding);
    // The percentage and growth_type cells of this row are empty; an empty optional cell reads as
    // false or non-exponential, not as an error.
    EXPECT_FALSE(a->percentage);
    EXPECT_FALSE(a->exponential);
    EXPECT_EQ(a->boost_tint, "ff0000");
    const SkillBoostRow* b = table->find("b");
    EXPECT_TRUE(b->exponential);
    EXPECT_TRUE(b->infinite());
    EXPECT_TRUE(b->percentage);
    EXPECT_TRUE(b->combinations.empty());
    // "0.00" stays text in the loader but still reads as the number it spells.
    EXPECT_EQ(table->find("c")->start_value, 0.0);
    EXPECT_EQ(table->find("missing"), nullptr);
    EXPECT_EQ(table->rows().front().key, "a");  // file order
}

TEST(TraitTable, LoadErrorsNameTheColumnOrRow) {
    struct Case {
        const char* csv;
        std::vector<const char*> expected;  // pieces every one of which the error must hold
    };
    // The second case lacks two columns and the fifth has two bad cells; both faults must appear
    // in one message, so loading cannot stop at the first. The last case leaves holding empty,
    // which fails because that column is required, while the empty percentage cell in the test
    // above is accepted.
    const Case cases[] = {
        {"key,start_value,max,level_required,holding\na,0,5,0,FALSE\n", {"required column \"growth\" is missing"}},
        {"key,start_value,growth,level_required\na,0,1,0\n",
         {"required column \"max\" is missing", "required column \"holding\" is missing"}},
        {"key,start_value,growth,max,level_required,holding\nok,0,1,5,0,FALSE\nbad,0,1,lots,0,FALSE\n",
         {"row \"bad\", column \"max\": \"lots\" is not a number or INF"}},
        {"key,start_value,growth,max,level_required,holding\na,zero,1,5,0,FALSE\n",
         {"row \"a\", column \"start_value\""}},
        {"key,start_value,growth,max,level_required,holding,hide_in_dict\na,0,1,5,0,yes,maybe\n",
         {"row \"a\", column \"holding\"", "row \"a\", column \"hide_in_dict\""}},
        {"key,start_value,growth,max,level_required,holding\na,0,1,5,0,\n", {"row \"a\", column \"holding\""}},
    };
    for (const Case& c : cases) {
        auto table = TraitTable::from_json(csv_rows(c.csv));
        ASSERT_FALSE(table.ok()) << c.csv;
        for (const char* piece : c.expected)
            EXPECT_NE(table.error().message.find(piece), std::string::npos)
                << "missing \"" << piece << "\" in: " << table.error().message;
    }
}

TEST(TraitTable, MalformedCellCostsOnlyThatCell) {
    struct Case {
        const char* row;     // the bad row, keyed "bad"
        const char* column;  // the column its problem names
        // What the bad row must hold after loading. In the level_required case all three stay as
        // written, so only the problem text shows the fault.
        double start, growth, max;
    };
    const Case cases[] = {
        {"bad,lots,0.1,5,0,FALSE", "start_value", 0.0, 0.1, 5.0},
        {"bad,0,fast,5,0,FALSE", "growth", 0.0, 0.0, 5.0},
        {"bad,0,0.1,many,0,FALSE", "max", 0.0, 0.1, 0.0},  // max 0: never offered
        {"bad,0,0.1,5,soon,FALSE", "level_required", 0.0, 0.1, 5.0},
    };
    for (const Case& c : cases) {
        const std::string csv = std::string("key,start_value,growth,max,level_required,holding\n") +
                                "first,0,1,3,0,FALSE\n" + c.row + "\nlast,0,2,4,0,TRUE\n";
        TraitTableLoad loaded = TraitTable::read(csv_rows(csv), "csv/skills/table.csv");
        ASSERT_EQ(loaded.problems.size(), 1u) << c.row;
        const std::string& p = loaded.problems[0];
        // A find result of 0 means the problem starts with the path passed to read, followed by
        // the row and column.
        EXPECT_EQ(p.find("csv/skills/table.csv: row \"bad\", column \"" + std::string(c.column) + "\""), 0u) << p;
        // The neighbours load whole, and the bad row stays with a neutral cell.
        ASSERT_EQ(loaded.table.size(), 3u);
        EXPECT_EQ(loaded.table.find("last")->growth, 2.0);
        EXPECT_TRUE(loaded.table.find("last")->holding);
        const SkillBoostRow* bad = loaded.table.find("bad");
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->start_value, c.start) << c.row;
        EXPECT_EQ(bad->growth, c.growth) << c.row;
        EXPECT_EQ(bad->max, c.max) << c.row;
        // The strict reader refuses the same table.
        EXPECT_FALSE(TraitTable::from_json(csv_rows(csv)).ok());
    }
}

TEST(TraitTable, UnreadableStartOfAFactorStaysNeutral) {
    // A skill without the trait multiplies by the start value, so 0 would erase every hit.
    TraitTableLoad loaded = TraitTable::read(csv_rows("key,start_value,growth,growth_type,max,level_required,holding\n"
                                                      "skill_power,one,0.1,,5,0,FALSE\n"
                                                      "shrink,1,less,exponential,5,0,FALSE\n"));
    ASSERT_EQ(loaded.problems.size(), 2u);
    // Growth_type is empty here, as for the "bad" row above that fell back to 0, yet this start
    // becomes 1: the neutral start depends on the row's key, not only on its growth type.
    EXPECT_EQ(loaded.table.find("skill_power")->start_value, 1.0);
    // The start of 1 was readable and must come through unchanged, so an unreadable exponential
    // growth falls back to one that has no effect.
    EXPECT_EQ(SkillBoosts::value(*loaded.table.find("shrink"), 3, 2.0), 1.0);
}

TEST(TraitTable, ShowNameColumnIsNoticed) {
    auto with = TraitTable::from_json(csv_rows("key,start_value,growth,max,level_required,holding,show_name\n"
                                               "a,0,1,5,0,FALSE,\n"));
    auto without = TraitTable::from_json(csv_rows("key,start_value,growth,max,level_required,holding\n"
                                                  "a,0,1,5,0,FALSE\n"));
    ASSERT_TRUE(with.ok());
    ASSERT_TRUE(without.ok());
    // The header alone decides: the show_name cell in the row is empty and the column still counts
    // as present.
    EXPECT_TRUE(with->has_show_name_column());
    EXPECT_FALSE(without->has_show_name_column());
}

}  // namespace
}  // namespace game
