/*
 * Exercises the codex records and the owned looks through the shared services, including how both
 * survive saving and loading. A test changes records, emits save_all_signal to write them, and in
 * two cases changes them again before load_all_signal, which must bring back the saved state.
 * Damaged content is written straight into a save section before a load, to pin the default each
 * reader falls back to.
 */
#include <gtest/gtest.h>

#include "fakes/services_fixture.hpp"
#include "game/core/saves.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/skins.hpp"

namespace {

using game::Json;
using game::MagicDictionary;
using game::svc;

class CodexTest : public game::fakes::ServicesTest {
protected:
    MagicDictionary& m() { return svc().magic_dictionary; }
    game::Skins& skins() { return svc().skins; }
};

TEST_F(CodexTest, QueriesLeaveADefaultRecordThatIsSaved) {
    // These two queries alone put Slime and goo into the saved section below. No trait is asked
    // for, so Traits stays empty.
    EXPECT_EQ(m().get_count(MagicDictionary::ENEMIES, "Slime"), 0);
    EXPECT_FALSE(m().unlocked(MagicDictionary::RELICS, "goo"));
    svc().saves.save_all_signal.emit();
    const Json saved = svc().saves.l(MagicDictionary::SAVE_KEY);
    EXPECT_EQ(saved["Enemies"]["Slime"], (Json{{"count", 0}, {"read", false}, {"unlocked", false}}));
    EXPECT_TRUE(saved["Relics"].contains("goo"));
    EXPECT_TRUE(saved["Traits"].empty());
}

TEST_F(CodexTest, RecordsOnlyMoveForward) {
    m().count(MagicDictionary::ENEMIES, "Slime");
    m().count(MagicDictionary::ENEMIES, "Slime");
    m().unlock(MagicDictionary::ENEMIES, "Slime");
    m().read(MagicDictionary::TRAITS, "burn");
    m().unlock(MagicDictionary::TRAITS, "burn");
    // A repeated unlock must neither toggle the entry back nor clear the read mark set two lines
    // earlier.
    m().unlock(MagicDictionary::TRAITS, "burn");
    EXPECT_EQ(m().get_count(MagicDictionary::ENEMIES, "Slime"), 2);
    EXPECT_TRUE(m().unlocked(MagicDictionary::ENEMIES, "Slime"));
    ASSERT_NE(m().entry(MagicDictionary::TRAITS, "burn"), nullptr);
    EXPECT_TRUE(m().entry(MagicDictionary::TRAITS, "burn")->read);
    // Another type works on a scratch record and keeps nothing.
    m().unlock("Spells", "fire");
    m().count("Spells", "fire");
    EXPECT_FALSE(m().unlocked("Spells", "fire"));
    EXPECT_EQ(m().get_count("Spells", "fire"), 0);
    EXPECT_EQ(m().entry("Spells", "fire"), nullptr);

    svc().saves.save_all_signal.emit();
    // This third kill comes after the save, so the load must take the count back from 3 to 2.
    m().count(MagicDictionary::ENEMIES, "Slime");
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(m().get_count(MagicDictionary::ENEMIES, "Slime"), 2);
    EXPECT_TRUE(m().entry(MagicDictionary::TRAITS, "burn")->unlocked);
}

TEST_F(CodexTest, DamagedSectionsReadAsDefaults) {
    // Fields are judged one by one: the count -5 reads as 0 and the text "yes" as not read, while
    // the valid unlocked flag of the same record survives. Bat is a number instead of a record,
    // and Traits a text instead of an object.
    svc().saves.s(MagicDictionary::SAVE_KEY,
                  Json{{"Enemies", {{"Slime", {{"count", -5}, {"read", "yes"}, {"unlocked", true}}}, {"Bat", 3}}},
                       {"Traits", "none"}});
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(m().get_count(MagicDictionary::ENEMIES, "Slime"), 0);
    EXPECT_TRUE(m().unlocked(MagicDictionary::ENEMIES, "Slime"));
    EXPECT_FALSE(m().entry(MagicDictionary::ENEMIES, "Slime")->read);
    EXPECT_EQ(m().get_count(MagicDictionary::ENEMIES, "Bat"), 0);
    EXPECT_TRUE(m().traits().empty());
    svc().saves.s(MagicDictionary::SAVE_KEY, Json("garbage"));
    svc().saves.load_all_signal.emit();
    EXPECT_TRUE(m().enemies().empty());
}

TEST_F(CodexTest, SkinsArePurchasedSelectedAndSaved) {
    EXPECT_TRUE(skins().purchased("Slime", ""));  // the own look, also without a record
    EXPECT_EQ(skins().current("Slime"), "");
    EXPECT_TRUE(skins().skin("Slime").empty());
    EXPECT_FALSE(skins().purchased("Slime", "Gold"));
    skins().purchase("Slime", "Gold");
    EXPECT_TRUE(skins().purchased("Slime", "Gold"));
    // The purchase has also selected the look, without a call to select.
    EXPECT_EQ(skins().current("Slime"), "Gold");
    skins().select("Slime", "");
    EXPECT_EQ(skins().current("Slime"), "");
    EXPECT_TRUE(skins().purchased("Slime", "Gold"));  // stays bought
    skins().select("Bat", "Night");                  // makes the record
    // Selecting stores only the current look. Night gets no bought mark of its own in the record.
    EXPECT_EQ(skins().skin("Bat"), (Json{{"current", "Night"}}));
    svc().saves.save_all_signal.emit();
    // Bought after the save, so the load drops Day and keeps the saved choice of Night.
    skins().purchase("Bat", "Day");
    svc().saves.load_all_signal.emit();
    EXPECT_FALSE(skins().purchased("Bat", "Day"));
    EXPECT_EQ(skins().current("Bat"), "Night");
    EXPECT_EQ(game::Skins::default_dict(), (Json{{"current", ""}}));
    // The current look must be a text and a bought mark a boolean. The number 4 falls back to the
    // own look, and "yes" does not count as bought.
    svc().saves.s(game::Skins::SAVE_KEY, Json{{"Slime", {{"current", 4}, {"Gold", "yes"}}}});
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(skins().current("Slime"), "");
    EXPECT_FALSE(skins().purchased("Slime", "Gold"));
}

}  // namespace
