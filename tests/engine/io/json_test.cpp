/*
 * Checks the JSON wrapper at its edges: where parse errors point, whether both dump styles read
 * back to the same value, and what happens to values and nesting that plain JSON handling would
 * choke on. Failures come back as an error in the result, not as an exception.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/json.hpp"

using namespace engine;

TEST(Json, ParseErrorsGiveSourceLineAndColumn) {
    struct Case {
        std::string_view text;
        std::string_view where;
    };
    // Lines and columns count from 1. In the first text the second line has two blanks, then "b"
    // in quotes, a colon and a blank, which puts the stray brace in column 8. Text that ends too
    // early is reported at its end.
    const Case cases[] = {
        {"{\"a\": 1,\n  \"b\": }", "save: line 2, column 8:"},
        {"[1, 2,,]", "save: line 1, column 7:"},
        {"{\"a\": tru}", "save: line 1, column 10:"},  // where the bad word ends
        {"", "save: line 1, column 1:"},
        {"{\"open\": [1, 2\n\n", "save: line 3, column 1:"},
        {"{} {}", "save: line 1, column 4:"},
    };
    for (const auto& c : cases) {
        auto r = parse_json(c.text, "save");
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().code, ErrorCode::Parse);
        EXPECT_TRUE(r.error().message.starts_with(c.where)) << r.error().message;
    }
}

TEST(Json, DumpCompactAndPrettyReadBack) {
    auto parsed = parse_json(R"({"Heroes": {"Ice Rat": {"rank": 3.0}}, "list": [1, "two", null, true], "s": "a\nb"})");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const std::string compact = dump_json_compact(*parsed);
    // The parsed text "a\nb" holds a real line break, so this also proves that the dump writes it
    // as an escape.
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(compact.find(": "), std::string::npos);
    const std::string pretty = dump_json_pretty(*parsed);
    EXPECT_GT(std::count(pretty.begin(), pretty.end(), '\n'), 5);
    EXPECT_EQ(*parse_json(compact), *parsed);
    EXPECT_EQ(*parse_json(pretty), *parsed);
}

TEST(Json, DumpNeverThrowsOnValuesJsonCannotHold) {
    Json j;
    // 0xC3 opens a two-byte UTF-8 character whose second byte is missing. The test asks only that
    // the part before it survives.
    j["bad utf8"] = std::string("caf\xC3", 4);
    j["inf"] = std::numeric_limits<double>::infinity();
    j["nan"] = std::nan("");
    std::string out;
    ASSERT_NO_THROW(out = dump_json_compact(j));
    auto back = parse_json(out);
    ASSERT_TRUE(back) << out;
    // JSON has no way to write infinity or NaN, so both turn into null and the rest of the
    // document stays readable.
    EXPECT_TRUE((*back)["inf"].is_null());
    EXPECT_TRUE((*back)["nan"].is_null());
    EXPECT_TRUE((*back)["bad utf8"].get<std::string>().starts_with("caf"));
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
    // A parser that calls itself for each bracket could use up the stack here. The depth limit has
    // to turn this into an ordinary error.
    const std::string deep(200000, '[');
    auto r = parse_json(deep, "s");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("nested deeper"), std::string::npos);

    // Brackets inside texts do not count.
    const std::string in_text = "[\"" + std::string(2000, '[') + "\"]";
    EXPECT_TRUE(parse_json(in_text));
    std::string fine;
    // Builds 100 objects, one inside the other, around the value 1. Nesting of this depth must
    // still be accepted.
    for (int i = 0; i < 100; ++i) fine += "{\"a\":";
    fine += "1" + std::string(100, '}');
    EXPECT_TRUE(parse_json(fine));
}
