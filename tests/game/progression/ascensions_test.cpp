#include <gtest/gtest.h>

#include "engine/core/node.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "fakes/no_missed_texts.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/missions.hpp"

namespace {

using game::Ascensions;
using game::Json;
using game::svc;

using Bosses = std::vector<std::pair<std::string, std::string>>;

class AscensionsTest : public game::fakes::ServicesTest {
protected:
    AscensionsTest() {
        // Gains fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
    }
    Ascensions& a = svc().ascensions;

    void load(Json section) {
        svc().saves.s(Ascensions::SAVE_KEY, std::move(section));
        svc().saves.load_all_signal.emit();
    }
    // Ready to leave the current timeline: the difficulty and wave reached, its sins beaten.
    void ready_to_ascend() {
        svc().difficulty.set_max_available_difficulty(Ascensions::ASCENSIONS()[a.ascension].next_difficulty);
        svc().difficulty.max_reached_wave = Ascensions::REACH_WAVE;
        for (const auto& [difficulty, sin] : a.bosses)
            if (!a.defeated(sin)) a.defeated_bosses.push_back(sin);
    }

    fakes::TempUserDirs dirs;
};

TEST_F(AscensionsTest, RulesOverEveryTimelineAndWorld) {
    struct Case {
        int timeline, world;
        int start, extra, stars, building, slots;
        bool research, buildings, relics;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0, 0, false, false, false},  {1, 0, 5, 1, 5, 10, 1, false, false, false},
        {2, 0, 6, 2, 5, 10, 2, false, false, true},  {3, 0, 7, 4, 5, 10, 3, true, false, true},
        {4, 0, 8, 7, 5, 10, 4, true, true, true},    {5, 0, 9, 8, 10, 10, 5, true, true, true},
        {0, 1, 1, 0, 10, 0, 5, false, false, false}, {3, 1, 7, 4, 10, 10, 5, true, false, true},
    };
    for (const Case& c : cases) {
        a.ascension = c.timeline;
        a.new_world = c.world;
        const std::string at = "timeline " + std::to_string(c.timeline) + " world " + std::to_string(c.world);
        EXPECT_EQ(a.start_difficulty(), c.start) << at;
        EXPECT_EQ(a.max_difficulty(), c.extra) << at;
        EXPECT_EQ(a.max_stars(), c.stars) << at;
        EXPECT_EQ(a.open_recycler(), c.stars == 10) << at;
        EXPECT_EQ(a.building_max(), c.building) << at;
        EXPECT_EQ(a.slot_max(), c.slots) << at;
        EXPECT_EQ(a.keep_all_research(), c.research) << at;
        EXPECT_EQ(a.keep_buildings(), c.buildings) << at;
        EXPECT_EQ(a.keep_relics(), c.relics) << at;
        EXPECT_EQ(a.ascensioned(), c.timeline > 0 || c.world > 0) << at;
    }
    // Once "maou" falls every timeline allows 10 extra difficulties; the table's own value stays.
    a.ascension = 5;
    a.new_world = 0;
    a.defeated_bosses = {"maou"};
    EXPECT_EQ(a.max_difficulty(), 10);
    EXPECT_EQ(a.max_difficulty(5, true), 8);
    EXPECT_EQ(a.start_difficulty(), 9);
    // The developer switch opens every cap whatever the timeline (test mode wants the debug
    // display, which the run has in every build it is compiled as).
    a.ascension = 0;
    debug_display_on();
    svc().test.set_test(true);
    ASSERT_TRUE(svc().test.test());
    EXPECT_EQ(a.slot_max(), 5);
    EXPECT_EQ(a.building_max(), 10);
    EXPECT_EQ(a.max_stars(), 10);
}

TEST_F(AscensionsTest, AscendingNeedsTheDifficultyTheWaveAndEverySin) {
    EXPECT_FALSE(a.can_ascension());
    svc().difficulty.set_max_available_difficulty(10);
    EXPECT_FALSE(a.can_ascension());
    svc().difficulty.max_reached_wave = 199;
    EXPECT_FALSE(a.can_ascension());
    svc().difficulty.max_reached_wave = 200;
    EXPECT_TRUE(a.can_ascension());

    a.ascension = 3;
    a.bosses = {{"13", "wrath"}, {"14", "sloth"}};
    svc().difficulty.set_max_available_difficulty(14);
    a.defeated_bosses = {"wrath"};
    EXPECT_FALSE(a.can_ascension());
    a.defeated_bosses.push_back("sloth");
    EXPECT_TRUE(a.can_ascension());
    a.ascension = 5;
    EXPECT_FALSE(a.can_ascension());
}

TEST_F(AscensionsTest, SinsArePlacedOnTheNewTimelinesDifficulties) {
    a.ascension = 2;
    ASSERT_TRUE(a.ascend());
    EXPECT_EQ(a.ascension, 3);
    EXPECT_EQ(a.bosses, (Bosses{{"13", "wrath"}, {"14", "sloth"}}));
    EXPECT_EQ(a.start_difficulty(), 7);
    const std::string text = a.create_ascension_text(3, {});
    EXPECT_NE(text.find("TIMELINE_KEEP_RESEARCH_2"), std::string::npos);
    EXPECT_EQ(text.find("TIMELINE_KEEP_BUILDINGS"), std::string::npos);

    a.setup_bosses({"pride", "greed", "envy"});
    EXPECT_EQ(a.current, "pride");
    ASSERT_TRUE(a.ascend());
    EXPECT_EQ(a.bosses, (Bosses{{"15", "pride"}, {"16", "greed"}, {"17", "envy"}}));
    // The table keeps its own sins.
    EXPECT_EQ(Ascensions::ASCENSIONS()[4].bosses[0].second, "gluttony");
    EXPECT_EQ(Ascensions::ASCENSIONS()[3].bosses[1].second, "sloth");
}

TEST_F(AscensionsTest, AShortOrWrongSinListFallsBackToTheRowsOwnSins) {
    a.ascension = 3;
    a.setup_bosses({"lust"});
    ASSERT_TRUE(a.ascend());
    EXPECT_EQ(a.bosses, (Bosses{{"15", "lust"}, {"16", "lust"}, {"17", "pride"}}));

    a.ascension = 3;
    a.setup_bosses({"greed", "nobody"});
    ASSERT_TRUE(a.ascend());
    EXPECT_EQ(a.bosses, (Bosses{{"15", "greed"}, {"16", "lust"}, {"17", "pride"}}));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(AscensionsTest, TheLastTimelineRefusesAnAscension) {
    a.ascension = 5;
    int broadcasts = 0, saves = 0;
    a.start_ascension.connect([&] { ++broadcasts; });
    svc().saves.save_all_signal.connect([&] { ++saves; });
    EXPECT_FALSE(a.ascend());
    EXPECT_EQ(a.ascension, 5);
    EXPECT_EQ(broadcasts + saves, 0);
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(AscensionsTest, BossesWaitAtWave200OfTheirDifficultyUntilBeaten) {
    a.ascension = 1;
    a.bosses = {{"11", "greed"}};
    EXPECT_FALSE(a.show_boss("11", 199));
    ASSERT_TRUE(a.show_boss("11", 200));
    EXPECT_EQ(a.show_boss("11", 200)->boss_key, "boss_greed");
    EXPECT_FALSE(a.show_boss("12", 200));
    EXPECT_EQ(a.boss_appear("greed"), "APPEAR_AT");
    EXPECT_EQ(a.boss_appear("envy"), "");
    EXPECT_EQ(a.boss_name("nobody"), "nobody");
    a.defeat("greed");
    EXPECT_FALSE(a.show_boss("11", 200));
    EXPECT_EQ(a.available_bosses, std::vector<std::string>{"boss_greed"});
}

TEST_F(AscensionsTest, MaouSavesTheWorldAndCallsTheDragon) {
    a.ascension = 5;
    a.bosses = {{"18", "maou"}};
    int changes = 0;
    a.badge_changed.connect([&] { ++changes; });
    a.defeat("maou");
    a.defeat("maou");  // a second death adds the badges again, but not a second dragon
    EXPECT_EQ(a.badges["maou"], 2);
    EXPECT_EQ(a.badges["save_the_world"], 2);
    EXPECT_EQ(a.bosses, (Bosses{{"18", "maou"}, {"20", "dragon"}}));
    EXPECT_EQ(a.defeated_bosses, std::vector<std::string>{"maou"});
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(a.world_saved());
    EXPECT_TRUE(svc().achievements.unlocked("BADEGE_MAOU"));
    EXPECT_TRUE(svc().achievements.unlocked("BADEGE_STW"));
    ASSERT_TRUE(a.show_boss("20", 200));
    EXPECT_EQ(a.show_boss("20", 200)->key, "dragon");
}

// A badge gained before any screen is up (a save readied before the game starts, as the loader
// has yet to read the tables) looks up no text at all; once the HUD listens, its message is made
// as it is shown, in the language of that moment.
TEST_F(AscensionsTest, ABadgeMessageIsMadeOnlyWhenSomeoneShowsIt) {
    engine::Translations& texts = engine::translations();
    texts.clear();
    {
        const game::fakes::NoMissedTexts guard;  // no table holds the badge's texts yet
        a.add_badge("greed");
        EXPECT_EQ(a.badges["greed"], 1);
        EXPECT_EQ(svc().notifications.count(), 1);
    }
    ASSERT_TRUE(texts.load_csv_text("keys,en,zh\nOBTAIN,Got %s,得到%s\nBADGE_OF,Badge of %s,%s徽章\nGREED,Greed,贪婪\n",
                                    "badge_texts.csv"));
    std::vector<std::string> shown;
    svc().notifications.notify.connect([&](const std::string& text, bool) { shown.push_back(text); });
    struct Case {
        const char* locale;
        const char* text;
    };
    for (const Case& c : {Case{"zh", "得到贪婪徽章"}, Case{"en", "Got Badge of Greed"}}) {
        texts.set_locale(c.locale);
        a.add_badge("greed");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.text);
    }
    EXPECT_EQ(shown.size(), 2u);
    // Turned off in the settings, the message is neither counted nor made.
    svc().global.other_notifications = false;
    a.add_badge("greed");
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(svc().notifications.count(), 3);
    texts.set_locale("en");
    texts.clear();
}

TEST_F(AscensionsTest, ANewWorldStartsAtTimeline0KeepingBadgesAndTheBall) {
    a.ascension = 5;
    a.defeat("greed");
    a.defeat("maou");
    a.ball_level = 2;
    a.ending_watched = true;
    int broadcasts = 0;
    a.start_ascension.connect([&] { ++broadcasts; });
    a.start_new_world();
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(a.ascension, 0);
    EXPECT_EQ(a.new_world, 1);
    EXPECT_TRUE(a.defeated_bosses.empty());
    EXPECT_TRUE(a.available_bosses.empty());
    EXPECT_TRUE(a.bosses.empty());
    EXPECT_FALSE(a.ending_watched);
    EXPECT_EQ(a.ball_level, 2);
    EXPECT_EQ(a.slot_max(), 5);
    EXPECT_EQ(a.max_stars(), 10);
    EXPECT_EQ(a.building_max(), 0);
    // Badges count on: greed's falls in the second world make level 2.
    a.defeat("greed");
    EXPECT_EQ(a.badges["greed"], 2);
}

TEST_F(AscensionsTest, TheBallCostsItsBaseTimesTheCurrentLevel) {
    using Cost = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(a.ball_cost(), (Cost{{"gold", 0}, {"paper", 0}, {"hero_coin", 0}, {"ruby", 0}}));
    int changes = 0;
    a.badge_changed.connect([&] { ++changes; });
    for (int i = 0; i < 3; ++i) a.upgrade_ball();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(a.ball_cost(), (Cost{{"gold", 1.5e6}, {"paper", 3e5}, {"hero_coin", 3000}, {"ruby", 1500}}));
}

TEST_F(AscensionsTest, LoadingRegrantsBadgesOnceAndRepairsBadInput) {
    int changes = 0;
    a.badge_changed.connect([&] { ++changes; });
    load({{"ascension", 9.0},
          {"badges", {{"greed", 2.0}, {"maou", 1.0}, {"vanity", 3.0}}},
          {"new_world", 0.0},
          {"defeated_bosses", {"greed", "maou", "vanity"}},
          {"available_bosses", {"boss_greed"}},
          {"bosses", {{"18", "maou"}, {"19", "vanity"}}},
          {"ball_level", 4.0}});
    EXPECT_EQ(log.warnings().size(), 4u);  // the timeline, the badge, the defeated sin, the boss
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.ascension, 5);
    EXPECT_EQ(a.badges, (std::map<std::string, int, std::less<>>{{"greed", 2}, {"maou", 1}}));
    EXPECT_EQ(a.defeated_bosses, (std::vector<std::string>{"greed", "maou"}));
    // The dragon is added when due.
    EXPECT_EQ(a.bosses, (Bosses{{"18", "maou"}, {"20", "dragon"}}));
    EXPECT_EQ(a.ball_level, 4);
    EXPECT_TRUE(svc().achievements.unlocked("BADEGE_GREED"));
    EXPECT_TRUE(svc().achievements.unlocked("BADEGE_MAOU"));
    EXPECT_FALSE(svc().achievements.unlocked("BADEGE_ENVY"));

    svc().saves.save_all_signal.emit();
    const Json saved = svc().saves.l(Ascensions::SAVE_KEY);
    EXPECT_EQ(saved["ascension"], 5);
    EXPECT_EQ(saved["bosses"], (Json{{"18", "maou"}, {"20", "dragon"}}));
    EXPECT_EQ(saved["ball_level"], 4);
}

// One ascension played headless: the broadcast reaches the section owners once, they rewrite
// their sections by the keep rules of the new timeline, and one full save writes them.
TEST_F(AscensionsTest, TheAscensionBroadcastRewritesEverySectionBeforeOneSave) {
    game::Missions& missions = svc().missions;
    missions.set_table({{"walk", {{"tier", "NORMAL"}, {"time", 60.0}, {"gold", 10.0}}}});
    svc().saves.load_all_signal.emit();
    missions.ruby_count_update = 2;
    missions.total_mission_completed = 57;
    const std::int64_t index = missions.mission_index;
    game::Currencies& wallet = svc().currencies;
    wallet.modify("gold", 5000);
    wallet.modify("ruby", 300);
    ready_to_ascend();
    ASSERT_TRUE(a.can_ascension());

    int broadcasts = 0;
    std::vector<Json> written;
    a.start_ascension.connect([&] { ++broadcasts; });
    svc().saves.save_all_signal.connect([&] { written.push_back(svc().saves.data()); });
    ASSERT_TRUE(a.ascend());
    EXPECT_EQ(broadcasts, 1);
    ASSERT_EQ(written.size(), 1u);
    const Json& save = written.front();

    EXPECT_EQ(save["ascensions"]["ascension"], 1);
    EXPECT_EQ(save["ascensions"]["bosses"], (Json{{"11", "greed"}}));
    // The run state starts one below the new timeline's start difficulty.
    EXPECT_EQ(save["Difficulty"]["max_available_difficulty"], 4);
    EXPECT_EQ(save["Difficulty"]["difficulty"], 4);
    // The wallet keeps ruby only.
    EXPECT_EQ(wallet.gold(), 0.0);
    EXPECT_EQ(wallet.ruby(), 300.0);
    // The daily clock starts a new day at its first test.
    EXPECT_EQ(save["times"]["last_refresh"], 0);
    // The task board keeps its slots, lifetime count and index, and makes a fresh board of 5.
    EXPECT_EQ(save["missions"]["ruby_count_update"], 2);
    EXPECT_EQ(save["missions"]["total_mission_completed"], 57);
    EXPECT_EQ(save["missions"]["current_missions"].size(), 5u);
    EXPECT_EQ(save["missions"]["mission_index"], index + 5);
    EXPECT_EQ(save["missions"]["current_missions"][0]["index"], index);
}

}  // namespace
