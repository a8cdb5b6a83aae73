/*
 * Parses CSV text into a CsvTable and compares header, cells, line numbers and error messages with
 * what is expected. Each good table is also written with write_csv and parsed again, which ties
 * reader and writer together. The last test goes through load_csv, where the file's path takes the
 * place of the table name in errors.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/csv.hpp"
#include "temp_folder.hpp"

using namespace engine;

namespace {
// Takes just the cell texts, so that rows can be compared with plain nested lists.
std::vector<std::vector<std::string>> cells_of(const CsvTable& t) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : t.rows) out.push_back(r.cells());
    return out;
}
using Rows = std::vector<std::vector<std::string>>;
}  // namespace

TEST(Csv, ReadsTheQuotingAndLineEndsSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string_view text;
        std::vector<std::string> header;
        Rows rows;
    };
    // Blank lines are skipped, yet a row may consist of one empty cell, as in the single column
    // case. There the quotes are what makes it a row, so the writer has to keep them or the row
    // would be lost on the way back.
    const Case cases[] = {
        {"plain", "key,value\na,1\nb,2", {"key", "value"}, {{"a", "1"}, {"b", "2"}}},
        {"trailing empty line", "key,value\na,1\n", {"key", "value"}, {{"a", "1"}}},
        {"CRLF and blank lines", "key,value\r\na,1\r\n\r\nb,2\r\n\r\n", {"key", "value"}, {{"a", "1"}, {"b", "2"}}},
        {"byte order mark", "\xEF\xBB\xBFkey,value\na,1\n", {"key", "value"}, {{"a", "1"}}},
        {"quoted comma and quote", "key,text\na,\"x, \"\"y\"\"\"\n", {"key", "text"}, {{"a", "x, \"y\""}}},
        {"line break in quotes", "key,text\na,\"one\r\ntwo\nthree\"\nb,z\n", {"key", "text"}, {{"a", "one\r\ntwo\nthree"}, {"b", "z"}}},
        {"empty cells", "key,a,b\n,,\nx,\"\",\n", {"key", "a", "b"}, {{"", "", ""}, {"x", "", ""}}},
        {"blanks are kept", "key,a\n  x , y \n", {"key", "a"}, {{"  x ", " y "}}},
        {"single column quoted empty", "key\n\"\"\nz\n", {"key"}, {{""}, {"z"}}},
        {"header only", "key,value\n", {"key", "value"}, {}},
        {"empty text", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = parse_csv(c.text, "table");
        ASSERT_TRUE(t) << t.error().message;
        EXPECT_EQ(t->header, c.header);
        EXPECT_EQ(cells_of(*t), c.rows);
        // The written text need not equal the input, since blank lines and needless quotes may go.
        // Only the table has to be the same.
        auto again = parse_csv(write_csv(*t));
        ASSERT_TRUE(again) << write_csv(*t);
        EXPECT_EQ(*again, *t);
    }
}

TEST(Csv, RowsKnowTheirColumnsAndLines) {
    auto t = parse_csv("key,name,enabled\nfire,\"Fire\nMaster\",TRUE\nice,Ice Rat,FALSE\n");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 2u);
    const CsvRow& ice = t->rows[1];
    EXPECT_EQ(ice.get("name"), "Ice Rat");
    // Cells stay text: FALSE is neither turned into a bool nor changed in case.
    EXPECT_EQ(ice.get("enabled"), "FALSE");
    EXPECT_EQ(ice.find("missing"), nullptr);
    EXPECT_EQ(ice.get("missing", "-"), "-");
    EXPECT_TRUE(ice.has("key"));
    EXPECT_EQ(t->rows[0].line(), 2);
    EXPECT_EQ(ice.line(), 4);  // the quoted line break moved it down
    // Columns count from 0, and -1 stands for a name the header lacks.
    EXPECT_EQ(t->column("enabled"), 2);
    EXPECT_EQ(t->column("nope"), -1);
}

TEST(Csv, MalformedTablesNameTheLine) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    const Case cases[] = {
        {"key,value\na,1\nb\n", "monster: line 3: 1 fields where the header has 2"},
        {"key,value\na,1,extra\n", "monster: line 2: 3 fields where the header has 2"},
        {"key,value\na,1\nb,\"open\nstill open\n", "monster: line 3: a quoted field is not closed"},
        {"key,value\na,\"x\"y\n", "monster: line 2: text after a closing quote"},
        {"key,name,key\n", "monster: line 1: the column 'key' appears twice"},
        {"key,value\r\n\r\na,\"1\"\r\nb,\"2\r\n", "monster: line 4: a quoted field is not closed"},
    };
    for (const auto& c : cases) {
        auto t = parse_csv(c.text, "monster");
        ASSERT_FALSE(t) << c.text;
        EXPECT_EQ(t.error().code, ErrorCode::Parse);
        EXPECT_EQ(t.error().message, c.message);
    }
}

TEST(Csv, LoadNamesTheFile) {
    TempFolder tmp;
    auto missing = load_csv(tmp / "relics-Table 1.csv");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("relics-Table 1.csv"), std::string::npos);

    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // load_csv opens the file.
    std::ofstream(tmp / "bad.csv") << "key,value\nx\n";
    auto bad = load_csv(tmp / "bad.csv");
    ASSERT_FALSE(bad);
    // One field under a two-column header. The message must match in full, path included.
    EXPECT_EQ(bad.error().message, (tmp / "bad.csv").string() + ": line 2: 1 fields where the header has 2");

    std::ofstream(tmp / "good.csv") << "key,value\nx,1\n";
    auto good = load_csv(tmp / "good.csv");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->rows.at(0).get("value"), "1");
}
