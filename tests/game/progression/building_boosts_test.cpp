/*
 * Sets building and statue levels through the shared services and checks what follows from them:
 * prices, caps, visibility, unlocking, effect texts, save data and resets. The timeline and world
 * are plain fields on the ascensions service, written by hand before the levels are read. Loading,
 * saving and ascending run through signals, so the data a listener needs must be in place before
 * the emit. Levels build up within a test, and many later expectations rest on earlier boosts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"

namespace {

using game::BuildingBoosts;
using game::svc;

class BuildingBoostsTest : public game::fakes::ServicesTest {
protected:
    BuildingBoosts& b() { return svc().building_boosts; }
    // The section is stored before the signal goes out, because loading takes the levels from the
    // saves at that moment.
    void load(const game::Json& section) {
        svc().saves.s(BuildingBoosts::SAVE_KEY, section);
        svc().saves.load_all_signal.emit();
    }
};

TEST_F(BuildingBoostsTest, PricesOfEveryBuildingLevelAndOfStatues) {
    // Indexed by level - 1. Near level 10 the growth per level drops from about 2.35 (240400 to
    // 565000) to 1.6 (565000 to 904000), so both sides of the bend are covered.
    const std::vector<double> expected = {300,    600,     1400,    3400,    7900,     18500,    43500,
                                          102300, 240400,  565000,  904000,  1446500,  2314400,  3703000,
                                          5924800, 9479600, 15167400, 24267800, 38828500, 62125700};
    for (int level = 1; level <= 20; ++level)
        EXPECT_DOUBLE_EQ(BuildingBoosts::cost("Tavern", level), expected[level - 1]) << "level " << level;
    // Both statue prices fit 100000 times the level, unlike the steep curve of buildings.
    EXPECT_DOUBLE_EQ(BuildingBoosts::cost("Power", 1), 100000.0);
    EXPECT_DOUBLE_EQ(BuildingBoosts::cost("Dark", 100), 10000000.0);
}

TEST_F(BuildingBoostsTest, FreshSaveValuesAndWhatIsShownAndUnlocked) {
    load(game::Json::object());
    for (const auto& v : b().boosts()) {
        // Castle health and hero count start from a base at level 0; the other boosts start at
        // nothing. Later totals include these bases.
        const double expected = v.key == "castle_hp" ? 200.0 : v.key == "hero_count" ? 2.0 : 0.0;
        EXPECT_DOUBLE_EQ(v.value, expected) << v.key;
    }
    EXPECT_EQ(b().boosts().size(), 24u);
    for (const auto& row : BuildingBoosts::BUILDINGS()) {
        EXPECT_EQ(b().level(row.key), 0) << row.key;
        // Shown and unlocked are separate states: the well and the workshop are visible here while
        // still locked.
        const bool shown = row.key == "Well" || row.key == "Castle" || row.key == "Workshop";
        EXPECT_EQ(b().show_building(row.key), shown) << row.key;
        EXPECT_EQ(b().unlocked(row.key), row.key == "Castle") << row.key;
    }
    // One castle level sets off a chain: it unlocks the workshop, and that in turn shows the
    // tavern, which stays locked until the workshop has a level of its own.
    b().level_up_building("Castle");
    EXPECT_TRUE(b().unlocked("Workshop"));
    EXPECT_TRUE(b().show_building("Tavern"));  // the workshop is unlocked
    EXPECT_FALSE(b().unlocked("Tavern"));
    // Statues show once all five buildings are at 8 and unlock at 10.
    for (std::string_view key : {"Well", "Castle", "Tavern", "Workshop", "Chapel"}) b().boost_building(key, 8);
    EXPECT_TRUE(b().show_building("Power"));
    EXPECT_FALSE(b().unlocked("Power"));
    for (std::string_view key : {"Well", "Castle", "Tavern", "Workshop", "Chapel"}) b().boost_building(key, 10);
    EXPECT_TRUE(b().unlocked("Power"));
}

TEST_F(BuildingBoostsTest, TavernHeroCountIsCappedAtFive) {
    // The base of 2 grows by 0.5 a level: level 5 gives 2 + 2.5 = 4.5 and level 6 gives 5. Level
    // 10 would give 7 but stays at the cap.
    const std::vector<std::pair<int, double>> cases = {{1, 2.5}, {5, 4.5}, {6, 5.0}, {10, 5.0}};
    for (auto [level, heroes] : cases) {
        b().boost_building("Tavern", level);
        EXPECT_DOUBLE_EQ(b().value("hero_count"), heroes) << level;
    }
    // The loop left the tavern at level 10, so experience is 10 times 0.05; the hero cap does not
    // hold it back.
    EXPECT_DOUBLE_EQ(b().value("exp_gain"), 0.5);
}

TEST_F(BuildingBoostsTest, MaximumLevelFollowsTheTimeline) {
    game::Ascensions& a = svc().ascensions;
    EXPECT_EQ(b().max_level("Castle"), 10);
    EXPECT_EQ(b().max_level("Wall"), 100);
    a.ascension = 1;
    // The base cap of 10 gains the 10 extra levels of timeline 1. The statue cap of 100 does not
    // move with the timeline.
    EXPECT_EQ(b().max_level("Castle"), 20);
    EXPECT_EQ(b().max_level("Wall"), 100);
    // A new world starts at timeline 0 again.
    a.ascension = 0;
    a.new_world = 1;
    EXPECT_EQ(b().max_level("Chapel"), 10);
    b().boost_building("Chapel", 10);
    EXPECT_TRUE(b().maxed("Chapel"));
}

TEST_F(BuildingBoostsTest, TownHallRulesHoldOnlyBeforeTheFirstAscension) {
    // Before the first ascension the two take turns: a castle ahead of the workshop must wait, and
    // a workshop level with the castle must wait. At 3 and 2 the castle is blocked; at 3 and 3 the
    // workshop is.
    b().boost_building("Castle", 3);
    b().boost_building("Workshop", 2);
    EXPECT_TRUE(b().castle_can_not_ungrade("Castle"));
    EXPECT_FALSE(b().reach_castle_level("Workshop"));
    EXPECT_FALSE(b().reach_castle_level("Tavern"));
    b().boost_building("Workshop", 3);
    EXPECT_FALSE(b().castle_can_not_ungrade("Castle"));
    EXPECT_TRUE(b().reach_castle_level("Workshop"));
    // The castle is not measured against its own level, or it could never rise.
    EXPECT_FALSE(b().reach_castle_level("Castle"));
    EXPECT_FALSE(b().reach_castle_level("Power"));  // statues are not held back
    svc().ascensions.ascension = 1;
    EXPECT_FALSE(b().reach_castle_level("Workshop"));
    // Castle 9 against Workshop 3 would be blocked on timeline 0.
    b().boost_building("Castle", 9);
    EXPECT_FALSE(b().castle_can_not_ungrade("Castle"));
    EXPECT_TRUE(b().unlocked("Dark"));  // everything counts as unlocked once ascended
}

TEST_F(BuildingBoostsTest, ListenersOfLevelChangedReadTheNewStatueSum) {
    std::vector<int> heard;
    // The sum is read inside the listener, so it must be updated before the signal is emitted. The
    // castle level also emits but adds nothing to the sum, hence 3 twice.
    b().level_changed.connect([&] { heard.push_back(b().all_statues_level()); });
    b().level_up_building("Power", 2);
    b().level_up_building("Dark");
    b().level_up_building("Castle");
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 3}));
    EXPECT_DOUBLE_EQ(b().value("statue_power"), 0.1);
    EXPECT_DOUBLE_EQ(b().value("statue_critical_damage"), 0.05);
}

TEST_F(BuildingBoostsTest, EffectLinesShowTheBuildingsOwnContribution) {
    b().boost_building("Tavern", 1);
    std::string info = b().building_boost_info("Tavern");
    // No translation table is loaded, so the description keys stand for the texts.
    EXPECT_EQ(info.find("HERO_COUNT_ON_BATTLE"), std::string::npos);  // 0.5 heroes round down to 0
    EXPECT_NE(info.find("HERO_XP_GAIN_P"), std::string::npos);
    EXPECT_EQ(info.find("(MAX)"), std::string::npos);
    b().boost_building("Tavern", 6);
    info = b().building_boost_info("Tavern");
    EXPECT_NE(info.find("(MAX) HERO_COUNT_ON_BATTLE"), std::string::npos);  // the cap is reached
    EXPECT_EQ(info.find("(MAX) HERO_XP_GAIN_P"), std::string::npos);
}

TEST_F(BuildingBoostsTest, EffectLineNumbersAndNames) {
    // The first template has "%%" for a literal percent sign, which must come out as a single one.
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nHERO_XP_GAIN_P,XP +%s%%\nWALL_HP_ADD,Wall +%s\n", "t"));
    b().boost_building("Tavern", 1);
    const std::string tavern = b().building_boost_info("Tavern");
    b().boost_building("Castle", 2);
    const std::string castle = b().building_boost_info("Castle");
    // Cleared once both texts are captured: the names below are expected as bare keys, and a
    // failing ASSERT then leaves no texts behind for other tests.
    engine::translations().clear();
    ASSERT_EQ(tavern.front(), '\n');
    // Every effect line starts with a line break, so one break means one line: the hero line is
    // left out while its share rounds to 0.
    EXPECT_EQ(std::count(tavern.begin(), tavern.end(), '\n'), 1);
    EXPECT_NE(tavern.find("XP +"), std::string::npos);
    EXPECT_NE(tavern.find("5%"), std::string::npos) << tavern;
    EXPECT_EQ(tavern.find("%%"), std::string::npos);
    EXPECT_NE(castle.find("160"), std::string::npos) << castle;  // 2 levels of 80, not the total 360
    EXPECT_EQ(b().building_name("Tavern"), "TAVERN Lv.1");
    // The second argument drops the level, the third moves it to a line of its own.
    EXPECT_EQ(b().building_name("Tavern", false, true), "TAVERN\nLv.1");
    EXPECT_EQ(b().building_name("Tavern", true), "TAVERN");
    EXPECT_EQ(b().building_name("Chapel"), "LIBRARY");
    EXPECT_EQ(b().unlock_hint("Tavern"), "UNLOCK_BY\nWORKSHOP Lv.1");
    EXPECT_EQ(b().unlock_hint("Castle"), "");
}

TEST_F(BuildingBoostsTest, ExtraButtonsEmitTheirDestination) {
    std::vector<std::string> shown;
    b().show_extra.connect([&](std::string key) { shown.push_back(key); });
    b().to_extra("Chapel");
    b().to_extra("Chapel", 2);
    b().to_extra("Tavern", 2);  // none
    b().to_extra("Power");      // statues have none
    b().to_extra("Nowhere");
    EXPECT_EQ(shown, (std::vector<std::string>{"RESEARCH", "MAGIC_DICTIONARY"}));
    const auto* castle = BuildingBoosts::row("Castle");
    // Guards the pointers read below; a missing row or button ends the test here.
    ASSERT_TRUE(castle && castle->extra && castle->extra2);
    EXPECT_EQ(castle->extra->unlock_at, 2);
    EXPECT_EQ(castle->extra->need_research, "task_board");
    EXPECT_EQ(castle->extra2->unlock_by_func, "has_badge");
}

TEST_F(BuildingBoostsTest, SaveRoundTripAndDamagedLevels) {
    b().boost_building("Well", 3);
    b().boost_building("Power", 12);
    svc().saves.save_all_signal.emit();
    const game::Json saved = svc().saves.l(BuildingBoosts::SAVE_KEY);
    // Only two levels were raised, yet 11 entries are written, so levels of 0 are saved too.
    EXPECT_EQ(saved.size(), 11u);
    EXPECT_EQ(saved["Well"], 3);

    // A negative number and a string both load as 0, while 2.0 counts as 2. Workshop is absent and
    // reads 0. Power's 5 replaces the earlier 12 in the statue sum instead of adding to it.
    load(game::Json{{"Well", -4}, {"Castle", "three"}, {"Tavern", 2.0}, {"Bakery", 7}, {"Power", 5}});
    EXPECT_EQ(b().level("Well"), 0);
    EXPECT_EQ(b().level("Castle"), 0);
    EXPECT_EQ(b().level("Tavern"), 2);
    EXPECT_EQ(b().level("Bakery"), 0);  // not a building: ignored
    EXPECT_EQ(b().level("Workshop"), 0);
    EXPECT_EQ(b().all_statues_level(), 5);
    b().boost_building("Bakery", 3);
    EXPECT_EQ(b().level("Bakery"), 0);
    // A section that is no object at all also resets the levels: the tavern stood at 2.
    load(game::Json("not a section"));
    EXPECT_EQ(b().level("Tavern"), 0);
}

TEST_F(BuildingBoostsTest, AscensionKeepsBuildingsOnlyFromTimelineFour) {
    for (int timeline : {1, 3, 4}) {
        // Refills what the previous round's reset cleared, so each timeline starts from 7.
        b().boost_all_buildings(7);
        svc().ascensions.ascension = timeline;
        svc().ascensions.start_ascension.emit();
        EXPECT_EQ(b().level("Castle"), timeline >= 4 ? 7 : 0) << timeline;
        EXPECT_EQ(b().level("Light"), timeline >= 4 ? 7 : 0) << timeline;
    }
    // A new world broadcasts with the timeline back at 0.
    svc().ascensions.ascension = 0;
    svc().ascensions.new_world = 1;
    // The last round kept level 7 on timeline 4, so the 0 below comes from this broadcast.
    svc().ascensions.start_ascension.emit();
    EXPECT_EQ(b().level("Castle"), 0);
}

TEST_F(BuildingBoostsTest, ConsoleCommands) {
    // The request is cut to the cap of each row: 10 for the castle, while 50 fits under a statue's
    // 100.
    b().boost_all_buildings(50);
    EXPECT_EQ(b().level("Castle"), 10);
    EXPECT_EQ(b().level("Power"), 50);
    b().reset_buildings();
    EXPECT_EQ(b().level("Power"), 0);
    svc().ascensions.ascension = 2;
    // Raises the buildings to the timeline's cap of 10 + 10 and leaves the statues alone.
    b().max_buildings();
    EXPECT_EQ(b().level("Well"), 20);
    EXPECT_EQ(b().level("Speed"), 0);
    EXPECT_TRUE(b().tavern_unlocked());
}

TEST_F(BuildingBoostsTest, StatueColoursAreLightened) {
    // The castle is no statue and gets plain white.
    const engine::Color white = b().statue_color("Castle");
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.b, 1.0f);
    const engine::Color dark = b().statue_color("Dark");  // 0x0f0f0f lightened by 0.3
    // 15/255 is about 0.059; moving 0.3 of the way to 1 gives about 0.341.
    EXPECT_NEAR(dark.r, 15.0 / 255.0 + (1.0 - 15.0 / 255.0) * 0.3, 1e-5);
}

}  // namespace
