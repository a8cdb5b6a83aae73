/*
 * Pins down the table of effects: how many rows each kind has, which rows stack, can be cured or
 * can be extended, and the lengths and numbers of chosen rows. Rows are looked up by key through
 * Effects::find, which gives nullptr for an unknown key. Adding or retyping a row therefore means
 * updating the counts here as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/skills/effects.hpp"

namespace game {
namespace {

using Effects::TYPE;

TEST(EffectsTable, RowsKindsAndStacking) {
    const auto& rows = Effects::all();
    ASSERT_EQ(rows.size(), 41u);
    std::set<std::string_view> keys;
    // The TYPE value is the index, so the kinds have to lie in 0 to 3. The counts below add up to
    // the total: 18 + 11 + 5 + 7 = 41.
    int by_type[4] = {};
    for (const auto& r : rows) {
        EXPECT_TRUE(keys.insert(r.key).second) << "twice: " << r.key;
        ++by_type[static_cast<int>(r.type)];
    }
    EXPECT_EQ(by_type[static_cast<int>(TYPE::ENEMY)], 18);
    EXPECT_EQ(by_type[static_cast<int>(TYPE::CASTLE)], 11);
    EXPECT_EQ(by_type[static_cast<int>(TYPE::ALLY)], 5);
    EXPECT_EQ(by_type[static_cast<int>(TYPE::NONE)], 7);
    std::set<std::string_view> stackable;
    for (const auto& r : rows)
        if (r.stackable) stackable.insert(r.key);
    EXPECT_EQ(stackable, (std::set<std::string_view>{"bleeding", "burn", "golden_hand", "interval_repair"}));
    EXPECT_EQ(Effects::find("no_such_effect"), nullptr);
}

TEST(EffectsTable, CuresAndExtensions) {
    struct Case {
        const char* key;
        bool removable;
        bool can_extend;
    };
    // The two flags are separate: slow can be removed but not extended, damage_boost and harden
    // are the reverse, and curse is neither.
    const Case cases[] = {
        {"slow", true, false},          {"curse", false, false},       {"teleport_enemy", false, false},
        {"time_control", false, false}, {"damage_boost", false, true}, {"self_heal", false, false},
        {"harden", false, true},        {"repair", false, false},      {"hidden", false, false},
    };
    for (const Case& c : cases) {
        const Effects::Row* row = Effects::find(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->is_removable(), c.removable) << c.key;
        EXPECT_EQ(row->can_extend(), c.can_extend) << c.key;
    }
}

TEST(EffectsTable, LengthsAndNumbers) {
    struct Case {
        const char* key;
        double strength;
        double length;
    };
    // The middle number is the strength passed to length(), the last the length expected for it:
    // net at 2.0 lasts 6.0.
    const Case cases[] = {
        {"slow", 1.0, 2.0}, {"wet", 1.0, 4.0},      {"freeze", 1.5, 1.5}, {"net", 2.0, 6.0},
        {"armor", 3.0, 0.1}, {"invincible", 2.0, 0.8}, {"burn", 9.0, 5.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Effects::find(c.key)->length(c.strength), c.length) << c.key;

    const Effects::Row& wet = *Effects::find("wet");
    // Asserted, not just expected, because index 2 is read next.
    ASSERT_EQ(wet.element_resistance.size(), 3u);
    EXPECT_DOUBLE_EQ(wet.element_resistance[2].value, 0.2);
    // A name need not match its key: "blind" shows as DARKNESS, while "gift" answers with the key.
    EXPECT_EQ(Effects::find("blind")->name(), "DARKNESS");
    EXPECT_EQ(Effects::find("gift")->name(), "gift");
    EXPECT_DOUBLE_EQ(Effects::find("freeze")->chance, 0.2);
    EXPECT_DOUBLE_EQ(Effects::find("stun")->chance, 0.5);
    EXPECT_FALSE(Effects::find("mark")->interval.has_value());
    EXPECT_DOUBLE_EQ(*Effects::find("bleeding")->interval, 2.0);
    EXPECT_EQ(Effects::find("invincible")->pool, 5);
    EXPECT_EQ(Effects::find("all_super_chance")->tint, engine::Color::from_html("ffc0cb"));
}

}  // namespace
}  // namespace game
