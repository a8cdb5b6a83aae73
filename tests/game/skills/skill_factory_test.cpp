/*
 * Builds skills from catalogue rows and checks what comes out: starting traits, attributes, parent
 * links and signal wiring, then the catalogue's own counts and names. A build needs both a row for
 * the key and a registered class under the name the row gives. The class registry is reached
 * through static calls and outlives a test, so a test that registers or removes a class has to put
 * it back as it was. The built skills hang under a stub fighter that logs the calls made on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/combat/status.hpp"
#include "game/skills/cyclops_stone.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::StubFighter;

// Registers the base class under the given class names that have no class yet, for one test,
// and takes those out again; the game's own classes stay.
class ScopedClasses {
public:
    // add answers false for a name that already has a class. Such a name is not noted, so the
    // destructor cannot remove a class that this object did not bring.
    explicit ScopedClasses(std::set<std::string> names) {
        for (const auto& n : names)
            if (SkillFactory::classes().add<Skill>(n)) names_.insert(n);
    }
    ~ScopedClasses() {
        for (const auto& n : names_) SkillFactory::classes().remove(n);
    }

private:
    std::set<std::string> names_;
};

// Every class the catalogue names.
std::set<std::string> all_classes() {
    std::set<std::string> names;
    for (const auto& [key, recipe] : SkillFactory::SKILLS()) names.insert(recipe.res);
    return names;
}

class SkillFactoryTest : public skills_test::ServicesTest {
protected:
    SkillFactoryTest() { fighter = tree.root()->make_child<StubFighter>(); }
    StubFighter* fighter = nullptr;
};

TEST_F(SkillFactoryTest, StartingTraitsFromTheRow) {
    ScopedClasses classes({"TurtleSlowSkill", "CyclopsStone", "DebuffSkill", "BoostSkill"});
    struct Case {
        const char* key;
        TraitLevels levels;
    };
    const Case cases[] = {
        {"turtle_slow_strike", {{"slow", 5}}},
        {"cyclops_stone", {{"pierce", 1}, {"pierce_count", 2}}},
        {"gorilla_eat_bullets", {{"cancel_bullets", 1}, {"self_heal", 5}}},
        {"cheer", {{"learn_from_cast", 1}, {"damage_boost", 1}}},  // test traits only in test mode
    };
    for (const Case& c : cases) {
        // One fighter takes all the builds, so its log of added traits runs on across them. The
        // stub logs a key once per call, so five "slow" entries mean five calls, not one call with
        // a count of 5. They are counted before the turtle is built again, which would log more.
        Skill* skill = SkillFactory::build(c.key, *fighter);
        ASSERT_NE(skill, nullptr) << c.key;
        EXPECT_EQ(skill->boosts(), c.levels) << c.key;
        EXPECT_EQ(skill->skill_name, c.key);
        EXPECT_EQ(skill->parent(), fighter);
        EXPECT_EQ(skill->Node::parent(), fighter);
        EXPECT_EQ(skill->z_index(), 1);  // draws above its fighter
    }
    // Added through the fighter, so it can note them.
    EXPECT_EQ(std::count(fighter->added.begin(), fighter->added.end(), "slow"), 5);
    // Values are refreshed once the skill is built: "slow" is carried as an effect.
    Skill* turtle = SkillFactory::build("turtle_slow_strike", *fighter);
    // front() on an empty list is undefined, so an empty one has to end the test here.
    ASSERT_FALSE(turtle->attach_effects().empty());
    EXPECT_EQ(turtle->attach_effects().front().first, "slow");
}

TEST_F(SkillFactoryTest, TestTraitsOnlyInTestModeWithTestTraits) {
    ScopedClasses classes({"BoostSkill"});
    // Test mode alone brings no test traits. With use_test_boosts on as well, three of them join
    // the two starting ones.
    test_mode_on();
    EXPECT_FALSE(SkillFactory::build("cheer", *fighter)->boosts().contains("scroll_boost"));
    svc().test.use_test_boosts = true;
    Skill* cheer = SkillFactory::build("cheer", *fighter);
    EXPECT_EQ(cheer->boosts(), (TraitLevels{{"learn_from_cast", 1},
                                            {"damage_boost", 1},
                                            {"scroll_boost", 5},
                                            {"double_effect", 1},
                                            {"longer_buff", 1}}));
    EXPECT_EQ(cheer->exclude, (std::vector<std::string>{"last_choice_damage", "last_choice_hp"}));
}

TEST_F(SkillFactoryTest, AttackIntervalFromRowOrFighter) {
    ScopedClasses classes({"TurtleSlowSkill", "NormalAttack"});
    // 1.7 differs from the stub's default of 1.0, so finding it on the skill shows that it was
    // read from this fighter.
    fighter->interval = 1.7;
    EXPECT_EQ(SkillFactory::build("turtle_slow_strike", *fighter)->attack_interval, 5.0);
    EXPECT_EQ(SkillFactory::build("normal_attack", *fighter)->attack_interval, 1.7);
}

TEST_F(SkillFactoryTest, MissingRowOrClassBuildsNothing) {
    ScopedClasses classes({"NormalAttack"});
    // Taken before the failing builds, to show that they leave no half-made child behind. The
    // build that succeeds comes last because it does add one.
    const std::size_t before = fighter->child_count();
    EXPECT_EQ(SkillFactory::build("no_such_skill", *fighter), nullptr);
    // A row whose class is not registered: the class is taken out for the check.
    ASSERT_TRUE(SkillFactory::classes().remove("CyclopsStone"));
    EXPECT_EQ(SkillFactory::build("cyclops_stone", *fighter), nullptr);
    // The real class goes back for the tests that follow. The check above is an EXPECT, which
    // carries on after a failure, so this line is still reached.
    SkillFactory::classes().add<CyclopsStone>("CyclopsStone");
    EXPECT_EQ(fighter->child_count(), before);
    EXPECT_NE(SkillFactory::build("normal_attack", *fighter), nullptr);
}

TEST_F(SkillFactoryTest, MessagesReachTheBubble) {
    ScopedClasses classes({"NormalAttack"});
    Skill* skill = SkillFactory::build("normal_attack", *fighter);
    // The test connects nothing itself, so the text can reach the stub's bubble only through a
    // connection made during the build.
    skill->show_message.emit("Repeat Cast");
    EXPECT_EQ(fighter->bubble, (std::vector<std::string>{"Repeat Cast"}));
}

TEST_F(SkillFactoryTest, EveryRowBuildsWithoutWarnings) {
    ScopedClasses classes(all_classes());
    for (const auto& [key, recipe] : SkillFactory::SKILLS()) {
        Skill* skill = SkillFactory::build(key, *fighter);
        ASSERT_NE(skill, nullptr) << key;
        EXPECT_EQ(skill->level("no_row"), 0);
    }
    // The fixture fails on any warning: every attribute the base class holds has its type.
    Skill* gun = SkillFactory::build("gun_shot", *fighter);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->max_bullet, 5);
    EXPECT_EQ(gun->bullet_reload, 6.5);
    EXPECT_EQ(gun->super_name, "super_bullet");
    EXPECT_EQ(gun->elements, (std::vector<int>{4, 0}));
    EXPECT_EQ(gun->cast_time, 0.8);
}

TEST(SkillCatalogue, RowsAndNames) {
    const auto& skills = SkillFactory::SKILLS();
    EXPECT_EQ(skills.size(), 60u);
    int heroes = 0;
    for (const auto& [key, recipe] : skills) {
        // Only rows that offer traits need test traits, an icon and a super name. Of the 60 rows
        // 19 do, and the other 41 are skipped.
        if (recipe.boosts.empty()) continue;
        ++heroes;
        EXPECT_FALSE(recipe.test_boosts.empty()) << key;
        EXPECT_FALSE(recipe.icon.empty()) << key;
        EXPECT_NE(recipe.attribute("super_name"), nullptr) << key;
    }
    EXPECT_EQ(heroes, 19);
    EXPECT_EQ(SkillFactory::find("gun_shot")->boosts.size(), 25u);
    EXPECT_EQ(SkillFactory::find("cheer")->boosts.size(), 8u);
    // The boss list's name reads as the row nothing else uses.
    EXPECT_EQ(SkillFactory::find("gorilla_attack1"), SkillFactory::find("gorilla_attack"));
    // "gorilla_attack1" passes through its alias, and "made_up" is given twice but reported once.
    const std::vector<std::string> names = {"normal_attack", "gorilla_attack1", "made_up", "made_up"};
    EXPECT_EQ(SkillFactory::unknown_skill_names(names), (std::vector<std::string>{"made_up"}));
    EXPECT_EQ(SkillFactory::ALL_BOOSTS.size(), 175u);
    EXPECT_TRUE(std::is_sorted(SkillFactory::ALL_BOOSTS.begin(), SkillFactory::ALL_BOOSTS.end()));
}

TEST_F(SkillFactoryTest, CardRecolourFallsBackToWhite) {
    const SkillRecipe* time = SkillFactory::find("time");
    ASSERT_TRUE(time->change_color.has_value());
    EXPECT_EQ(SkillFactory::card_recolor_color(*time->change_color), *engine::Color::from_html("b5a654"));
    EXPECT_EQ(SkillFactory::card_recolor_color(CardRecolor{0.1, 0.2, "zz"}), engine::colors::kWhite);
    // The one warning comes from "zz", which is no colour; the valid recolour above logs nothing.
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
}  // namespace game
