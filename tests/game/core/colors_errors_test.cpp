/*
 * Checks the colour lookups and palette values, and how the error helpers turn codes and messages
 * into log lines.
 */
#include <gtest/gtest.h>

#include "fakes/services_fixture.hpp"
#include "game/core/colors.hpp"
#include "game/core/errors.hpp"

namespace {

namespace Colors = game::Colors;

// Letter case does not matter, and a key without a colour of its own, the empty one included,
// falls back to NORMAL.
TEST(ColorsTier, CaseInsensitiveWithNormalForTheRest) {
    struct Case {
        const char* key;
        engine::Color colour;
    };
    const Case cases[] = {
        {"RARE", Colors::RARE},       {"rare", Colors::RARE},           {"Epic", Colors::EPIC},
        {"legendary", Colors::LEGENDARY}, {"LEGENDARY", Colors::LEGENDARY}, {"", Colors::NORMAL},
        {"COMMON", Colors::NORMAL},   {"UNCOMMON", Colors::NORMAL},     {"mythic", Colors::NORMAL},
    };
    for (const auto& c : cases) EXPECT_EQ(Colors::tier_color(c.key), c.colour) << c.key;
}

TEST(ColorsPalette, HexValuesAndRoles) {
    EXPECT_EQ(Colors::DAMAGE.to_rgb_hex(), "ff2c12");
    EXPECT_EQ(Colors::BOLD_HIGHLIGHT, Colors::DAMAGE);
    EXPECT_EQ(Colors::LEGENDARY.to_rgb_hex(), "ff5a12");
    EXPECT_EQ(Colors::ELEMENT_COLORS[3].to_rgb_hex(), "25a3ff");
    EXPECT_FALSE(Colors::element_color(8).has_value());  // None has no colour
    EXPECT_EQ(Colors::SEASON_COLORS[1].to_rgb_hex(), "78ff64");
    // A channel may exceed 1, so these colours must not be clamped to the usual 0 to 1 range.
    EXPECT_FLOAT_EQ(Colors::BUILDINGS_COLORS[0].b, 1.3f);
}

// Code 0 means no error and leaves no entry. Other text is logged with its code in front, or as it
// stands when there is no code.
TEST(Errors, LogsOnlyNonZeroCodes) {
    game::fakes::LogCapture log;
    game::Errors::log_error(0, "ignored");
    game::Errors::log_error(7, "abc");
    game::Errors::log_error_message("plain message");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Error 7 abc", "plain message"}));
}

}  // namespace
