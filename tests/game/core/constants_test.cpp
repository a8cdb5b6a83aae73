/*
 * Pins constant tables, tier weights and version strings to literal values, so that an accidental
 * edit to the game's data fails here. Order matters in the hint and auto-choose tables, which are
 * compared by position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/constants.hpp"
#include "game/core/version.hpp"

namespace {

// Unlike the tier colours, weights need the exact upper-case key: "RARE" gives 14, but "rare"
// falls back to 20.
TEST(Constants, TierWeightIsExactAndCaseSensitive) {
    struct Case {
        const char* tier;
        int weight;
    };
    const Case cases[] = {
        {"LEGENDARY", 6}, {"EPIC", 10}, {"RARE", 14}, {"NORMAL", 20}, {"", 20},
        {"rare", 20},     {"legendary", 20}, {"COMMON", 20}, {"UNKNOWN", 20},
    };
    // The quotes keep the empty key visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(game::C::weight(c.tier), c.weight) << "tier '" << c.tier << "'";
    // Breaks the build, not just the test, if weight() stops being constexpr.
    static_assert(game::C::weight("EPIC") == 10, "usable at compile time");
}

// Up to index 7 the hint number is index + 1. From index 8 on it is index + 2, so 8 gives 10 and
// 11 gives 13.
TEST(Constants, HintsSkipNumberNine) {
    ASSERT_EQ(game::C::HINTS.size(), 12u);
    EXPECT_EQ(game::C::HINTS[0], "GAME_HINT_1");
    EXPECT_EQ(game::C::HINTS[7], "GAME_HINT_8");
    EXPECT_EQ(game::C::HINTS[8], "GAME_HINT_10");
    EXPECT_EQ(game::C::HINTS[11], "GAME_HINT_13");
}

TEST(Constants, AutoChooseRowsInDefaultOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"auto_choose_hero", {"hero"}},
        {"auto_choose_relics", {"relic"}},
        {"auto_choose_coin", {"hero_coin_big", "hero_coin"}},
        {"auto_choose_repair", {"repair"}},
        {"auto_choose_paper", {"paper_big", "paper"}},
        {"auto_choose_xp", {"lv_big", "lv", "exp_big", "exp"}},
        {"auto_choose_gold", {"gold_big", "gold"}},
    };
    // Stops the test on a size mismatch, because the loop below indexes the table by the expected
    // length.
    ASSERT_EQ(game::C::AUTO_CHOOSE.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = game::C::AUTO_CHOOSE[i];
        EXPECT_EQ(row.setting, expected[i].first);
        std::vector<std::string> rewards(row.preferred().begin(), row.preferred().end());
        EXPECT_EQ(rewards, expected[i].second) << row.setting;
    }
}

TEST(Constants, DerivedValuesAndSeeds) {
    EXPECT_EQ(game::C::TOUCH_DAMAGE_SCALE, 2);
    EXPECT_EQ(game::C::AUTHOR_TAG.size(), 6u);
    for (char c : game::C::AUTHOR_TAG) EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(game::C::MAP_SEEDS.front(), 2488649500ULL);
    EXPECT_EQ(game::C::MAP_SEEDS.back(), 1272870162ULL);
}

TEST(Version, NumbersAndNames) {
    EXPECT_EQ(game::Version::VERSION_CODE, 1010300);
    EXPECT_EQ(game::Version::longer_name(), "1.1.3.0");
    EXPECT_EQ(game::Version::show_version_name(), "1.1.3");
}

}  // namespace
