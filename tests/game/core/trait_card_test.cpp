/*
 * Compares the complete text of trait cards with expected strings, using a small trait table and
 * matching translations. A card's text is put together from the level line, the coloured title,
 * the description with its number filled in, and then the combination or conflict lines. The
 * expected strings go through the same Util helpers, so these tests fix how the parts are chosen
 * and ordered, not the markup itself. The hero is optional, and passing null selects a different
 * level rule.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/i18n/translations.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/trait_card.hpp"
#include "game/core/util.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "tests/fakes/services_fixture.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

// Each row serves one case: a cap with a percentage, no cap, conflicts, combinations, and bare
// names. In the combination list "speed speed power" the repetition has a meaning, as each mention
// feeds that trait once more.
constexpr const char* kTraits =
    "key,start_value,growth,growth_type,max,level_required,holding,show_name,description,effect,percentage,meta1,"
    "tier,conflicts,combinations\n"
    "capped,0,0.1,,5,0,FALSE,CAPPED,CAPPED_DESC,,TRUE,BURN,,,\n"
    "endless,0,2,,INF,0,FALSE,ENDLESS,ENDLESS_DESC,,FALSE,,,,\n"
    "plain,0,1,,1,0,FALSE,PLAIN,PLAIN_DESC,,FALSE,,RARE,capped endless,\n"
    "combo,0,1,,3,0,FALSE,COMBO,COMBO_DESC,,FALSE,,,,speed speed power\n"
    "speed,0,0.05,,10,0,FALSE,SPEED,,SPEED_EFFECT,TRUE,,,,\n"
    "power,0,1,,10,0,FALSE,POWER,,POWER_EFFECT,FALSE,,,,\n"
    "unlock_super_attack,0,1,,1,0,FALSE,UNLOCK,,,FALSE,,,,\n"
    "big_bang,0,1,,1,0,FALSE,BIG_BANG,,,FALSE,,,,\n";

class TraitCardTest : public fakes::ServicesTest {
protected:
    TraitCardTest() : table(skills_test::traits(kTraits)) {
        // A non-fatal check, because GoogleTest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(engine::translations()
                        .load_csv_text("keys,en\n"
                                       "CAPPED,Capped\nCAPPED_DESC,{meta1} chance +%s%%\nBURN,Burn\n"
                                       "ENDLESS,Endless\nENDLESS_DESC,Damage +%s\n"
                                       "PLAIN,Plain\nPLAIN_DESC,Just so\n"
                                       "COMBO,Combo\nCOMBO_DESC,Feeds %s levels\n"
                                       "SPEED_EFFECT,Speed +%s%%\nPOWER_EFFECT,Power up\n"
                                       "CONFLICTS,Conflicts:\nUNLOCK,Unlock\nBIG_BANG,Big Bang\n",
                                       "test")
                        .ok());
    }
    // The translations are shared by the whole process and would otherwise leak into other tests.
    ~TraitCardTest() override { engine::translations().clear(); }

    // By default the card shows the next level, as when a trait is offered. Passing false for
    // show_next gives the level already held.
    std::string info(const Hero* hero, std::string_view key, bool title_first = false, bool show_next = true) {
        return TraitCard::boost_info(table, hero, key, title_first, show_next).info;
    }
    // Colour goes inside and bold outside, and the order matters for an exact comparison. The
    // colour comes from the table, so the expected text follows the trait.
    std::string name(std::string_view key, std::string_view shown) const {
        return Util::white_bold(Util::add_color(shown, std::nullopt, table.boost_color(key)));
    }
    // The hero owns the skill as a child node, and the plain pointer only tells it which skill to
    // ask for trait levels.
    std::unique_ptr<Hero> hero_with(TraitLevels levels) {
        auto hero = std::make_unique<Hero>();
        Skill* s = hero->make_child<Skill>();
        s->set_boosts(std::move(levels));
        hero->skill = s;
        return hero;
    }
    static std::string num(std::string_view format, std::string_view n) {
        // The placeholder is made bold before it is filled, because once the number is in place
        // there is no %s left to find. Filling also turns %% into a single percent sign.
        return engine::format_text(Util::bold_number(format), {std::string(n)});
    }

    SkillBoosts table;
};

TEST_F(TraitCardTest, LevelTextsWithAndWithoutAHero) {
    const std::string burn = Util::meta("Burn", "BURN");
    // Without a hero a trait shows its top level; an endless one its first.
    EXPECT_EQ(info(nullptr, "capped", false, false),
              "Lv.5/5(MAX) " + name("capped", "Capped") + "\n" + num(burn + " chance +%s%%", "50"));
    // There is no top level to show, so level 1 is used: 0 + 1 * 2 = 2, printed as it is.
    EXPECT_EQ(info(nullptr, "endless", false, false), "Lv.1/INF " + name("endless", "Endless") + "\n" +
                                                          num("Damage +%s", "2"));
    // A hero at 2 of 5 is offered level 3, with its numbers; the title can come first.
    const auto hero = hero_with({{"capped", 2}});
    EXPECT_EQ(info(hero.get(), "capped", true), name("capped", "Capped") + "\nLv.3/5\n" +
                                                    num(burn + " chance +%s%%", "30"));
    EXPECT_EQ(info(hero.get(), "capped", false, false).substr(0, 7), "Lv.2/5 ");
    // A trait the hero lacks starts at 1; the cap holds at the top.
    EXPECT_EQ(info(hero.get(), "endless").substr(0, 9), "Lv.1/INF ");
    // The next level would be 6 but is held at the cap of 5. The temporary hero lives until the
    // full expression ends, so the pointer stays valid during the call.
    EXPECT_EQ(info(hero_with({{"capped", 5}}).get(), "capped").substr(0, 11), "Lv.5/5(MAX)");
}

TEST_F(TraitCardTest, CombinationsConflictsAndTheSuperAttack) {
    // Combo at level 3 (v = 3) feeds speed twice and power once: speed at 0 + 6 levels is 0.3.
    EXPECT_EQ(info(nullptr, "combo", false, false),
              "Lv.3/3(MAX) " + name("combo", "Combo") + "\n" + num("Feeds %s levels", "3") + "\n" +
                  num("Speed +%s%%", "30") + "\nPower up");
    // The conflict names come after an empty line, each in its own trait's colour.
    EXPECT_EQ(info(nullptr, "plain", false, false), "Lv.1/1(MAX) " + name("plain", "Plain") + "\nJust so\n\nConflicts:\n" +
                                                        name("capped", "Capped") + "\n" + name("endless", "Endless"));
    auto hero = hero_with({});
    hero->super_attack = "big_bang";
    // The unlock trait has no description, so the name of the hero's super attack takes that
    // place. Without a hero, as below, there is nothing to name and the line is left out.
    EXPECT_EQ(info(hero.get(), "unlock_super_attack"), "Lv.1/1(MAX) " + name("unlock_super_attack", "Unlock") + "\n" +
                                                           name("big_bang", "Big Bang"));
    EXPECT_EQ(info(nullptr, "unlock_super_attack").find("Big Bang"), std::string::npos);
}

TEST_F(TraitCardTest, UnknownKeyNamesItselfAndChoicesKeepTheirOrder) {
    // An unknown key still gives a card that carries the key, so a wrong name shows up on screen.
    const ChoiceRecord card = TraitCard::boost_info(table, nullptr, "no_such_trait");
    EXPECT_NE(card.info.find("no_such_trait"), std::string::npos);
    EXPECT_EQ(card.key, "no_such_trait");
    // The table lists capped before plain, so the result shows that the order comes from the
    // argument.
    const auto cards = TraitCard::create_boost_choices(table, nullptr, {"plain", "capped"});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].key, "plain");
    EXPECT_EQ(cards[1].key, "capped");
}

TEST_F(TraitCardTest, TextCheckNamesPlaceholdersACardCannotFill) {
    EXPECT_TRUE(TraitCard::check_texts(table).empty());
    // Loading again replaces just these two texts. One asks for two values where a card supplies
    // one, and the other uses %d, which a card does not fill.
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nENDLESS_DESC,%s of %s\nSPEED_EFFECT,Speed %d%%\n", "t").ok());
    const auto problems = TraitCard::check_texts(table);
    // One problem per faulty trait, in table order. Combo also shows the speed text but is not
    // reported for it.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("endless"), std::string::npos);
    EXPECT_NE(problems[1].find("speed"), std::string::npos);
}

}  // namespace
}  // namespace game
