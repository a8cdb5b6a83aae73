/*
 * Checks the monster specials table, the lookups over it and the per-monster flags without any
 * scene or services. Much of it pins the fallbacks for unknown names.
 */
#include <gtest/gtest.h>

#include "game/battle/monster_manager.hpp"
#include "game/battle/monsters.hpp"

namespace {

using game::MonsterManager;

TEST(MonsterSpecials, TableAndLookups) {
    ASSERT_EQ(game::Monsters::MONSTER_SPECIALS.size(), 12u);
    // Counts the entries with attach off: 5 of the 12, which leaves 7 that attach.
    int not_attached = 0;
    for (const auto& s : game::Monsters::MONSTER_SPECIALS) not_attached += s.attach ? 0 : 1;
    EXPECT_EQ(not_attached, 5);
    EXPECT_FALSE(MonsterManager::special("split")->attach);
    EXPECT_TRUE(MonsterManager::special("rampage")->attach);
    // An unknown special gives a null pointer, while min_special() falls back to 1.0 and
    // need_round() to true.
    EXPECT_EQ(MonsterManager::special("nope"), nullptr);
    EXPECT_DOUBLE_EQ(MonsterManager::min_special("split"), 2.0);
    EXPECT_DOUBLE_EQ(MonsterManager::min_special("revive"), 1.0);
    EXPECT_DOUBLE_EQ(MonsterManager::min_special("nope"), 1.0);
    EXPECT_TRUE(MonsterManager::need_round("nope"));
    EXPECT_EQ(MonsterManager::buff_name("hidden"), "STEALTH");
    // A key with no name of its own is built from its parts: some_talent becomes "Some Talent",
    // whereas hidden maps to STEALTH.
    EXPECT_EQ(MonsterManager::buff_name("some_talent"), "Some Talent");
    // Vector equality pins the order as well as the names.
    EXPECT_EQ(game::Monsters::normal_buffs(),
              (std::vector<std::string_view>{"revive", "rampage", "teleport", "dash", "hidden", "invincible_m", "armor",
                                             "cure", "tough", "aggressive"}));
}

TEST(MonsterSpecials, BuffDescriptions) {
    EXPECT_EQ(game::Monsters::buff_description("ELITE"), "ELITE_DESP");
    EXPECT_EQ(game::Monsters::buff_description("MUTATION"), "MUTATION_DESP");
    EXPECT_EQ(game::Monsters::buff_description("TALENT"), "TALENT_DESP");
    EXPECT_EQ(game::Monsters::buff_description("STEALTH"), "STEALTH_DESP");
    EXPECT_EQ(game::Monsters::buff_description("Whatever"), "");
}

TEST(MonsterConfigs, FlagsDefaultToFalse) {
    MonsterManager m;
    // Only a real boolean true counts: the string "yes" reads as false, as do an absent flag and
    // an unknown monster.
    m.monster_configs = {{"Slime", {{"random_currency", true}, {"random_material", "yes"}}}};
    EXPECT_TRUE(m.config_flag("Slime", "random_currency"));
    EXPECT_FALSE(m.config_flag("Slime", "random_material"));
    EXPECT_FALSE(m.config_flag("Slime", "absent"));
    EXPECT_FALSE(m.config_flag("Ghost", "random_currency"));
}

}  // namespace
