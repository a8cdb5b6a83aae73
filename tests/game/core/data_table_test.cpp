/*
 * Checks how text cells become typed values and how text rows become a table keyed by their "key"
 * column.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/data_table.hpp"

using game::Json;

// The exact spelling decides: "0" and "0.0" are numbers while "-0" and "0.00" stay text, and the
// booleans are recognised in capitals only.
TEST(DataTable, CellTyping) {
    struct Case {
        const char* cell;
        Json expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0", 0.0},       {"0.0", 0.0},     {"-0", "-0"},    {"0.00", "0.00"}, {"5", 5.0},
        {"-2.5", -2.5},   {"1e3", 1000.0},  {"INF", inf},    {"TRUE", true},   {"FALSE", false},
        {"", ""},         {"2 iron", "2 iron"}, {"abc", "abc"}, {"true", "true"}, {"+5", 5.0},
    };
    for (const auto& c : cases) {
        Json got = game::type_cell(c.cell);
        EXPECT_EQ(got, c.expected) << "cell '" << c.cell << "'";
        // Json equality lets an integer equal a real of the same value, so the type is compared as
        // well.
        EXPECT_EQ(got.type(), c.expected.type()) << "cell '" << c.cell << "'";
    }
}

TEST(DataTable, RowsEnabledSplitAndDuplicates) {
    std::vector<game::TextRow> rows = {
        {{"key", "a"}, {"enabled", "TRUE"}, {"tags", "x  y"}, {"n", "3"}},
        {{"key", "b"}, {"enabled", "FALSE"}, {"tags", ""}, {"n", "1"}},
        {{"key", "c"}, {"enabled", ""}, {"tags", ""}, {"n", "1"}},
        {{"key", "d"}, {"enabled", "TRUE"}, {"tags", ""}, {"n", "7"}},
        {{"key", "a"}, {"enabled", "TRUE"}, {"tags", "z"}, {"n", "4"}},
    };
    // Rows b (FALSE) and c (blank) drop out, and the two rows with key a share one entry, which
    // leaves a and d. The later row replaces the earlier one whole, so its tags are not merged.
    Json t = game::build_table(rows, {"tags"});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FALSE(t.contains("b"));
    EXPECT_FALSE(t.contains("c"));
    EXPECT_EQ(t["a"]["n"], 4.0);  // the later row wins
    EXPECT_EQ(t["a"]["tags"], Json::array({"z"}));
    EXPECT_EQ(t["d"]["tags"], Json::array());
    EXPECT_EQ(t["a"]["enabled"], true);

    Json split = game::build_table({{{"key", "k"}, {"tags", "x  y"}}}, {"tags"});
    EXPECT_EQ(split["k"]["tags"], Json::array({"x", "y"}));
}

TEST(DataTable, NoEnabledColumnKeepsAllAndNumericKeysReadAsText) {
    std::vector<int> skipped;
    Json t = game::build_table({{{"key", "1"}, {"v", "x"}}, {{"key", "2"}}, {{"v", "no key"}}}, {}, &skipped);
    EXPECT_TRUE(t.contains("1"));
    EXPECT_TRUE(t.contains("2"));
    EXPECT_EQ(t["1"]["key"], 1.0);
    // Skipped rows are counted from 1: the third one has no key.
    EXPECT_EQ(skipped, std::vector<int>{3});
}
