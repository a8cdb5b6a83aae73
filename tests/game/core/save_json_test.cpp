#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/random.hpp"
#include "game/core/save_json.hpp"

using game::Json;

TEST(SaveJson, InfinitiesSurviveAnywhereAndStringsStayAsTheyAre) {
    const double inf = std::numeric_limits<double>::infinity();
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
    EXPECT_EQ(line, R"({"z":1,"a":0,"m":2.5})");
    auto back = game::parse_save_line(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->begin().key(), "z");
}

TEST(SaveJson, RejectsBadTextAndDeepNesting) {
    game::SaveParseError err;
    EXPECT_FALSE(game::parse_save_line("not json", &err));
    EXPECT_FALSE(err.message.empty());
    EXPECT_FALSE(game::parse_save_line("{\"a\":infinity}"));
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
        for (int i = 0; i < len; ++i) text += alphabet[rng.randi_range(0, sizeof(alphabet) - 2)];
        auto parsed = game::parse_save_line(text);
        if (!parsed) continue;
        std::string again = game::dump_save_line(*parsed);
        auto reparsed = game::parse_save_line(again);
        ASSERT_TRUE(reparsed) << text;
        EXPECT_EQ(game::dump_save_line(*reparsed), again) << text;
    }
}

TEST(SaveJson, RepeatedKeysKeepTheirFirstPlaceAndTheLastValue) {
    auto back = game::parse_save_line(R"({"b":1,"a":{"x":[1,{"y":2}]},"b":3})");
    ASSERT_TRUE(back);
    EXPECT_EQ(game::dump_save_line(*back), R"({"b":3.0,"a":{"x":[1.0,{"y":2.0}]}})");
    EXPECT_TRUE((*back)["a"]["x"][0].is_number_float());
}
