/*
 * Checks the one-line text form of saves, written by dump_save_line and read by parse_save_line.
 * Fixed cases pin down where it departs from plain JSON: bare infinity and NaN words, and whole
 * numbers kept whole. Elsewhere nlohmann's own parser is the yardstick: expect_read_as_plain_json
 * gives both readers the same text and compares whether they accept it and what they make of it.
 * The random tests use fixed seeds, so a failing text comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <cmath>
#include <optional>
#include <string>

#include "engine/util/random.hpp"
#include "game/core/save_json.hpp"

using game::Json;

TEST(SaveJson, InfinitiesSurviveAnywhereAndStringsStayAsTheyAre) {
    const double inf = std::numeric_limits<double>::infinity();
    // The string holds the same words as the bare values, so writing or reading by plain text
    // replacement would damage it.
    Json save = {{"a", inf}, {"text", "inf, and nan"}, {"list", {1.5, -inf}}, {"last", inf}};
    std::string line = game::dump_save_line(save);
    EXPECT_EQ(line, R"({"a":inf,"text":"inf, and nan","list":[1.5,-inf],"last":inf})");
    auto back = game::parse_save_line(line);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::isinf((*back)["a"].get<double>()));
    EXPECT_TRUE(std::isinf((*back)["last"].get<double>()));
    EXPECT_LT((*back)["list"][1].get<double>(), 0);
    EXPECT_EQ((*back)["text"], "inf, and nan");
    EXPECT_EQ(game::dump_save_line(*back), line);
}

TEST(SaveJson, KeyOrderNanAndNumbers) {
    Json save;
    save["z"] = 1;
    save["a"] = std::nan("");
    save["m"] = 2.5;
    std::string line = game::dump_save_line(save);
    // NaN is written as 0 and cannot be recovered, and the keys keep the order of insertion, not
    // of the alphabet.
    EXPECT_EQ(line, R"({"z":1,"a":0,"m":2.5})");
    auto back = game::parse_save_line(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->begin().key(), "z");
}

TEST(SaveJson, RejectsBadTextAndDeepNesting) {
    game::SaveParseError err;
    EXPECT_FALSE(game::parse_save_line("not json", &err));
    EXPECT_FALSE(err.message.empty());
    // The text starts with the accepted word inf, so the reader has to check that the word ends
    // there.
    EXPECT_FALSE(game::parse_save_line("{\"a\":infinity}"));
    // The brackets are balanced, which leaves the depth, one over the limit, as the only reason to
    // refuse.
    std::string deep(game::kMaxSaveDepth + 1, '[');
    deep += std::string(game::kMaxSaveDepth + 1, ']');
    EXPECT_FALSE(game::parse_save_line(deep, &err));
    std::string ok(100, '[');
    ok += std::string(100, ']');
    EXPECT_TRUE(game::parse_save_line(ok));
}

TEST(SaveJson, FuzzedTextNeverCrashesAndRoundTripsWhenParsed) {
    engine::Random rng(7);
    const char alphabet[] = "{}[]\",:0123456789.-einfatrulsx \\";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int len = static_cast<int>(rng.randi_range(0, 40));
        // sizeof counts the closing zero of the literal, so the last usable letter is at sizeof
        // minus 2.
        for (int i = 0; i < len; ++i) text += alphabet[rng.randi_range(0, sizeof(alphabet) - 2)];
        auto parsed = game::parse_save_line(text);
        if (!parsed) continue;
        // The first dump may differ from the input, for example in spaces or repeated keys, so the
        // stable form to compare is the dump and not the text.
        std::string again = game::dump_save_line(*parsed);
        auto reparsed = game::parse_save_line(again);
        ASSERT_TRUE(reparsed) << text;
        EXPECT_EQ(game::dump_save_line(*reparsed), again) << text;
    }
}

TEST(SaveJson, RepeatedKeysKeepTheirFirstPlaceAndTheLastValue) {
    auto back = game::parse_save_line(R"({"b":1,"a":{"x":[1,{"y":2}]},"b":3})");
    ASSERT_TRUE(back);
    EXPECT_EQ(game::dump_save_line(*back), R"({"b":3,"a":{"x":[1,{"y":2}]}})");
    EXPECT_TRUE((*back)["a"]["x"][0].is_number_integer());
}

namespace {

// A value as a save keeps it: whole numbers that fit in 64 bits whole, whole reals below 2^53
// whole, every other number a real.
void as_saves_keep_numbers(Json& v) {
    // nlohmann reads 5 as unsigned and it becomes signed here, while a value above the signed
    // 64-bit maximum turns into a real. Among reals, 12.0 becomes 12 and -0.0 becomes 0, but 2.5
    // and 1e22 stay. The size limit also keeps infinity away from the integer cast.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        v = v.get<double>();
    else if (v.is_number_unsigned()) v = v.get<std::int64_t>();
    else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>() && std::fabs(v.get<double>()) < 9007199254740992.0)
        v = static_cast<std::int64_t>(v.get<double>());
    if (v.is_structured())
        for (auto& child : v) as_saves_keep_numbers(child);
}

// What a plain JSON reader makes of the text, with numbers as saves keep them; nullopt where it
// refuses the text.
std::optional<std::string> plain_reading(const std::string& text) {
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::exception&) {
        // The caught type is the base of nlohmann's errors, so a number too large for a double,
        // such as 1e999, counts as refused just like broken syntax.
        return std::nullopt;
    }
    as_saves_keep_numbers(value);
    return game::dump_save_line(value);
}

void expect_read_as_plain_json(const std::string& text) {
    auto ours = game::parse_save_line(text);
    auto plain = plain_reading(text);
    // A failed ASSERT leaves just this helper, so the caller's loop goes on to its next text. It
    // also guards the dereference of plain below.
    ASSERT_EQ(ours.has_value(), plain.has_value()) << '[' << text << ']';
    if (ours) {
        EXPECT_EQ(game::dump_save_line(*ours), *plain) << '[' << text << ']';
        // Finite values are written as nlohmann writes them (once whole reals are whole).
        Json kept = *ours;
        // Works on a copy, so the parsed value itself is still what gets dumped on the left side.
        // The replace handler makes nlohmann substitute invalid UTF-8 instead of throwing.
        as_saves_keep_numbers(kept);
        EXPECT_EQ(game::dump_save_line(*ours), kept.dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
    }
}

}  // namespace

TEST(SaveJson, ReadsAndRefusesWhatPlainJsonReadersDo) {
    using namespace std::string_literals;
    std::string many_keys = "{";
    // Sixty entries over 37 names: k0 to k22 come twice, so k0 starts as 0 and ends as 37. This
    // tests repeated keys in a larger object.
    for (int k = 0; k < 60; ++k) many_keys += "\"k" + std::to_string(k % 37) + "\":" + std::to_string(k) + ",";
    many_keys += "\"last\":{}}";
    // The s suffix on the text with an embedded zero matters: built from a plain char pointer, the
    // string would stop at the zero and lose what follows.
    const std::string cases[] = {
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"},"f":[[],{},[{}]]})",
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n",
        "\xEF\xBB\xBF{\"bom\":1}",
        "{}\0trailing"s,
        "", "   ", "{} x", "[1,]", "{\"a\":1,}", "{\"a\"}", "{1:2}", "[1 2]", "{\"a\":1 \"b\":2}", "]", "[", "{",
        "tru", "nul", "true1", "[nulll]",
        // strings: escapes, pairs of surrogates, raw UTF-8 and what is not UTF-8
        R"(["\"\\\/\b\f\n\r\t", "\u00e9\ud83d\ude00", "\u0000x"])",
        R"(["\ud800"])", R"(["\udc00"])", R"(["\ud800\u0041"])", R"(["\x"])", R"(["\u12"])",
        "[\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\"]", "[\"\xC0\x80\"]", "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]", "[\"\xE2\x82\"]", "[\"\xF0\x9F\x98\"]", "[\"\x80\"]", "[\"a\tb\"]", "[\"open",
        // numbers
        "[-0]", "[0]", "[-0.0]", "[1e5]", "[1E+5]", "[1.5e-3]", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]",
        "[1e999]", "[-1e999]", "[1e-400]", "[4.9e-324]", "[2.2250738585072011e-308]", "[18446744073709551616]",
        "[-9223372036854775809]", "[9007199254740993]", "[123456789012345678901234567890]", "[0.1,0.2,1e22]",
        many_keys,
    };
    for (const std::string& text : cases) expect_read_as_plain_json(text);
}

TEST(SaveJson, RandomTextReadsAsPlainJsonDoes) {
    engine::Random rng(11);
    // The last three bytes are a control character and the two halves of one UTF-8 letter, drawn
    // separately, so broken sequences turn up too.
    const char alphabet[] = "{}[]\",:0123456789.-+eEtrufalsn \\u/\x01\xC3\xA9";
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int len = static_cast<int>(rng.randi_range(0, 30));
        for (int i = 0; i < len; ++i) text += alphabet[rng.randi_range(0, sizeof(alphabet) - 2)];
        // The bare words of infinity and NaN are the save's own; plain readers refuse them.
        if (text.find("inf") != std::string::npos || text.find("nan") != std::string::npos) continue;
        expect_read_as_plain_json(text);
    }
}

TEST(SaveJson, AWholeNumberStaysWholeThroughASaveAndALoad) {
    // 4.5e15 lies below 2^53, about 9.007e15, and so comes back whole, while 1e300 stays a real.
    Json save = {{"gold", 5}, {"wave", 12.0}, {"big", 4.5e15}, {"huge", 1e300}, {"half", 2.5}, {"neg", -7}};
    auto back = game::parse_save_line(game::dump_save_line(save));
    ASSERT_TRUE(back);
    for (const char* key : {"gold", "wave", "big", "neg"}) EXPECT_TRUE((*back)[key].is_number_integer()) << key;
    EXPECT_EQ((*back)["wave"], 12);
    EXPECT_EQ(game::dump_save_line(*back), R"({"gold":5,"wave":12,"big":4500000000000000,"huge":1e+300,"half":2.5,"neg":-7})");
    // A second save and load must change nothing more, or values would drift a little with each
    // one.
    EXPECT_EQ(game::dump_save_line(*game::parse_save_line(game::dump_save_line(*back))), game::dump_save_line(*back));
}

TEST(SaveJson, BareNanAndInfinityWordsOnlyWhereAValueStands) {
    struct Case {
        const char* text;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"[nan,-nan,inf,-inf]", "[0,0,inf,-inf]"},
        {R"({"a":-inf})", R"({"a":-inf})"},
        {"[infx]", nullptr},
        {"[nanx]", nullptr},
        {"[-infinity]", nullptr},
        {"[in]", nullptr},
        {"{inf:1}", nullptr},
        {"[\"\\u0001inf+\"]", "[\"\\u0001inf+\"]"},  // a string stays a string
    };
    // Both NaN forms read as 0 and lose their sign, while infinity keeps it. A bare word is
    // refused as a key or with letters attached.
    for (const Case& c : cases) {
        auto back = game::parse_save_line(c.text);
        if (!c.read) {
            EXPECT_FALSE(back) << c.text;
            continue;
        }
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(game::dump_save_line(*back), c.read) << c.text;
    }
}
