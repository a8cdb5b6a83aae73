// The shipped trait table, read from its file as the game reads it: it loads and checks clean,
// every super attack raises something of its own, and no row is dead weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/files.hpp"
#include "game/devtools/trait_report.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/skills/trait_keys.hpp"

namespace game {
namespace {

class ShippedTraits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<std::string> split(SkillBoosts::LIST_COLUMNS.begin(), SkillBoosts::LIST_COLUMNS.end());
        TraitTableLoad loaded = TraitTable::read(Files::load_csv(TraitTable::SOURCE, split));
        problems = new std::vector<std::string>(std::move(loaded.problems));
        traits = new SkillBoosts(std::move(loaded.table));
    }
    static void TearDownTestSuite() {
        delete traits;
        delete problems;
    }
    static SkillBoosts* traits;
    static std::vector<std::string>* problems;
};
SkillBoosts* ShippedTraits::traits = nullptr;
std::vector<std::string>* ShippedTraits::problems = nullptr;

TEST_F(ShippedTraits, LoadsAndChecksClean) {
    for (const auto& p : *problems) ADD_FAILURE() << p;
    const TraitTableCheck found = SkillBoosts::check(traits->all(), SkillFactory::named_trait_keys(),
                                                     SkillFactory::highest_base_repeat_cast());
    for (const auto& e : found.errors) ADD_FAILURE() << e;
    for (const auto& w : found.warnings) ADD_FAILURE() << w;
    EXPECT_EQ(traits->all().size(), 257u);
}

TEST_F(ShippedTraits, EverySuperAttackRaisesItsOwnSetOfTraits) {
    const TraitReport report(*traits);
    std::set<std::vector<std::string>> seen;
    for (std::string_view super : TraitKeys::SUPER_ATTACKS) {
        const auto levels = report.super_levels(super);
        EXPECT_FALSE(levels.empty()) << super;
        EXPECT_TRUE(seen.insert(levels).second) << super << " raises the same as another super attack";
    }
    // Each hero's super is one of them.
    for (const auto& [skill, recipe] : SkillFactory::SKILLS()) {
        if (recipe.boosts.empty()) continue;
        const auto* name = recipe.attribute("super_name");
        ASSERT_NE(name, nullptr) << skill;
        const std::string& super = std::get<std::string>(*name);
        EXPECT_NE(std::find(TraitKeys::SUPER_ATTACKS.begin(), TraitKeys::SUPER_ATTACKS.end(), super),
                  TraitKeys::SUPER_ATTACKS.end())
            << skill << ": " << super;
    }
}

TEST_F(ShippedTraits, NoRowIsDeadWeight) {
    const TraitReport report(*traits);
    EXPECT_EQ(report.inert_rows(), std::vector<std::string>{});
    EXPECT_EQ(report.keys_without_row(), std::vector<std::string>{});
    EXPECT_EQ(report.factors_at_zero(), std::vector<std::string>{});
    for (std::string_view k : TraitKeys::FED_THROUGH) {
        const SkillBoostRow* r = traits->row(k);
        ASSERT_NE(r, nullptr) << k;
        EXPECT_FALSE(r->combinations.empty()) << k << " acts only through combinations but lists none";
    }
}

TEST_F(ShippedTraits, OfferedTraitsStopAndFallbacksNeverDo) {
    // A trait that never maxes is offered forever; only the fallbacks and the main damage
    // sink may do that, or offers would drown in them.
    const std::set<std::string> endless = {"skill_power", "last_choice_damage", "last_choice_speed",
                                           "last_choice_hp"};
    for (const SkillBoostRow& r : traits->all().rows())
        EXPECT_EQ(r.infinite(), endless.contains(r.key)) << r.key;
}

}  // namespace
}  // namespace game
