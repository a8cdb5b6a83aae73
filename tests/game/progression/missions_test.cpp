/*
 * Checks the Missions service without its screen: how tasks are drawn, sent, finished, paid, saved
 * and renewed each day. A task is made from a weighted row, start_mission() gives it a hero and an
 * end time, and a test of the board pays and removes it once the clock has reached that end. Such
 * a test comes from a direct check_missions() or from the repeating one that start_check() sets
 * going. load() and saved() pass the board through the save service by its signals, and load() has
 * to come before research(), whose levels it would otherwise overwrite.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"

#include <map>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/missions.hpp"

namespace {

using game::Json;
using game::Missions;
using game::svc;

// A small table: one row of each tier.
const Json kTable = {
    {"walk", {{"tier", "NORMAL"}, {"time", 100.0}, {"show_name", "WALK"}, {"gold", 20.0}, {"paper", 10.0}}},
    {"hunt", {{"tier", "RARE"}, {"time", 50.0}, {"ruby", 1.0}}},
    {"siege", {{"tier", "EPIC"}, {"time", 30.0}, {"hero_coin", 2.0}}},
    {"quest", {{"tier", "LEGENDARY"}, {"time", 10.0}, {"gold", 5.0}}},
};

class MissionsTest : public game::fakes::ServicesTest {
protected:
    MissionsTest() {
        // Gains fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        // The service reads this clock, while its repeating test runs on tree time, so tests move
        // the two separately.
        clock.set(2025, 3, 10, 12);
        svc().times.set_clock(clock.source());
        // The first number is the base and the second the change per level, so this leaves the
        // table's times as they are.
        svc().global_tree.set_row("task_speed_scale", {1.0, 0.0, false});
        m.set_table(kTable);
        // Two heroes, so that one can be away while the other is tried on the same task.
        svc().heroes.add("Ice Rat", 1);
        svc().heroes.add("Fire Master", 1);
    }
    // Sets an effect that is 0 without the research and equals value at level 1:
    // research("add_task", 1.0) allows one batch.
    void research(const std::string& key, double value) {
        svc().global_tree.set_row(key, {0.0, value, false});
        svc().global_tree.set_level(key, 1);
    }
    // Storing the section isn't enough; the service reads it when the load signal is emitted. The
    // section is taken by value and moved on to the save service.
    void load(Json section) {
        svc().saves.s(Missions::SAVE_KEY, std::move(section));
        svc().saves.load_all_signal.emit();
    }
    // The signal makes the service write its present state, so the section read back is up to
    // date.
    Json saved() {
        svc().saves.save_all_signal.emit();
        return svc().saves.l(Missions::SAVE_KEY);
    }
    // Gives the index of the first task without a hero, or -1 when none is free.
    std::int64_t first_free() const {
        for (const auto& t : m.current_missions)
            if (t.free()) return t.index;
        return -1;
    }

    game::fakes::FakeClock clock;
    Missions& m = svc().missions;
};

TEST_F(MissionsTest, WeightsFollowTheTierAndTheRarityResearch) {
    // Collects the weights by row key, so the comparison doesn't depend on the order of the rows.
    auto weights = [&] {
        std::map<std::string, int> w;
        for (const auto& r : m.all) w[r.key] = r.weight;
        return w;
    };
    EXPECT_EQ(weights(), (std::map<std::string, int>{{"walk", 20}, {"hunt", 14}, {"siege", 10}, {"quest", 6}}));
    // The chance is the row's share of all weights: 20 + 14 + 10 + 6 = 50.
    EXPECT_DOUBLE_EQ(m.row("walk")->chance, 20.0 / 50.0);
    research("higher_task_rarity", 1.0);
    // Weights are worked out when the missions are created again, so the research shows after this
    // call.
    m.recreate_missions();
    EXPECT_EQ(weights(), (std::map<std::string, int>{{"walk", 10}, {"hunt", 14}, {"siege", 10}, {"quest", 12}}));
    // The common row fell from 20 to 10 and the legendary one rose from 6 to 12, so the sum is now
    // 10 + 14 + 10 + 12 = 46.
    EXPECT_DOUBLE_EQ(m.row("quest")->chance, 12.0 / 46.0);
}

TEST_F(MissionsTest, AFreshSaveGetsThreeTasksAndTheSameIndexDrawsTheSameTask) {
    load(Json::object());
    ASSERT_EQ(m.current_missions.size(), 3u);
    EXPECT_TRUE(m.origin_mission_created);
    EXPECT_EQ(m.mission_created, 3);
    EXPECT_EQ(m.mission_completed, 0);
    // Tasks are numbered from 0, so after the indices 0 to 2 the next one to give out is 3.
    EXPECT_EQ(m.mission_index, 3);
    std::vector<std::string> keys;
    for (const auto& t : m.current_missions) keys.push_back(t.key);

    // Another save that reaches the same indices draws the same tasks.
    m.mission_index = 0;
    const auto again = m.create_missions(3);
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].key, keys[i]);
        EXPECT_EQ(again[i].index, static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(Missions::task_seed(7), Missions::task_seed(7));
    EXPECT_NE(Missions::task_seed(7), Missions::task_seed(8));
}

TEST_F(MissionsTest, DurationsFollowTheResearch) {
    svc().global_tree.set_row("task_speed_scale", {1.0, -0.25, false});
    svc().global_tree.set_level("task_speed_scale", 1);
    // One level of -0.25 on the base of 1 gives a factor of 0.75, and 100 s become 75.
    EXPECT_EQ(m.mission_time("walk"), 75);
    EXPECT_EQ(m.mission_time("siege"), 22);  // 22.5, fraction dropped
    research("instant_task", 1.0);
    // This research overrides the speed factor: whatever the row says, the task is down to one
    // second.
    EXPECT_EQ(m.mission_time("walk"), 1);
}

TEST_F(MissionsTest, SendingRefusesBusyTasksAwayAndUnknownHeroes) {
    load(Json::object());
    const std::int64_t first = m.current_missions[0].index;
    const std::int64_t second = m.current_missions[1].index;
    int started = 0;
    // The check sits inside the handler because listeners may read the end time at once; testing
    // it after the call would not prove the order.
    m.mission_start.connect([&](const Missions::Task& t) {
        ++started;
        EXPECT_GT(t.end, 0.0);  // announced after its end is set
    });
    ASSERT_TRUE(m.start_mission("Ice Rat", first));
    EXPECT_DOUBLE_EQ(m.task(first)->end, clock.now + m.mission_time(m.task(first)->key));
    EXPECT_FALSE(m.start_mission("Fire Master", first));  // under way
    EXPECT_FALSE(m.start_mission("Ice Rat", second));     // away
    EXPECT_FALSE(m.start_mission("Nobody", second));      // not owned
    EXPECT_FALSE(m.start_mission("Fire Master", 999));    // not on the board
    // The four refusals log one warning apiece, and none of them emits mission_start.
    EXPECT_EQ(log.warnings().size(), 4u);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(m.task(first)->hero, "Ice Rat");
    EXPECT_TRUE(m.task(second)->free());
}

TEST_F(MissionsTest, AnInstantTaskEndsAtOnceAndPaysAtTheNextTest) {
    (void)engine::translations().load_csv_text("keys,en\nCOMPLETE_MISSION,{hero} is back from {mission}\nICY,Ice Rat\n", "test");
    // With a single row left the draw is certain, and this row pays the gold and paper checked
    // below.
    m.set_table({{"walk", kTable["walk"]}});
    load(Json::object());
    research("instant_task", 1.0);  // after the load: reading the save sets every research level
    std::vector<std::string> toasts;
    svc().notifications.notify.connect([&](const std::string& text, bool) { toasts.push_back(text); });
    int completed = 0, changed = 0;
    m.mission_complete.connect([&](const Missions::Task&) { ++completed; });
    m.mission_changed.connect([&] { ++changed; });
    const std::int64_t task = m.current_missions[0].index;
    ASSERT_TRUE(m.start_mission("Ice Rat", task));
    EXPECT_DOUBLE_EQ(m.task(task)->end, clock.now);  // a 1 s task takes no time at all

    m.start_check();
    tree.run_for(0.5);
    EXPECT_EQ(completed, 0);  // tested at most once a second
    // The clock goes past the end, and the tree time, 0.5 + 0.6 = 1.1 s, passes the one-second
    // mark, so exactly one test has run.
    clock.now += 0.5;
    tree.run_for(0.6);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(changed, 1);
    // A finished task leaves the board and no new one takes its place.
    EXPECT_EQ(m.current_missions.size(), 2u);
    EXPECT_EQ(m.mission_completed, 1);
    EXPECT_EQ(m.total_mission_completed, 1);
    EXPECT_TRUE(svc().achievements.unlocked("FINISH_FIRST_TASK"));
    EXPECT_GT(svc().currencies.gold(), 0.0);
    EXPECT_GT(svc().currencies.paper(), 0.0);
    ASSERT_EQ(toasts.size(), 1u);
    // The loaded text supplies the sentence with its two placeholders; WALK has no entry in it and
    // appears as it stands.
    EXPECT_EQ(toasts[0], "Ice Rat is back from WALK");
    EXPECT_EQ(m.task_of("Ice Rat"), nullptr);  // home again
}

TEST_F(MissionsTest, ATaskThatEndedWhileClosedPaysAtTheFirstTest) {
    // The first task ended an hour before the present clock time, and the second is free and has
    // no index.
    load({{"origin_mission_created", true},
          {"mission_index", 4.0},
          {"mission_created", 3.0},
          {"current_missions",
           {{{"key", "walk"}, {"end", clock.now - 3600}, {"hero", "Ice Rat"}, {"count", true}, {"index", 1.0}},
            {{"key", "hunt"}, {"end", 0.0}, {"hero", ""}, {"count", true}}}}});
    ASSERT_EQ(m.current_missions.size(), 2u);
    EXPECT_EQ(m.current_missions[1].index, 4);  // a task without an index gets the next one
    // Giving out 4 to the second task moves the counter on, so that two tasks can't share an
    // index.
    EXPECT_EQ(m.mission_index, 5);
    m.start_check();
    tree.run_for(1.05);
    // The ended task is paid and gone after one test; the free one stays, since an end of 0 with
    // no hero doesn't count as finished.
    EXPECT_EQ(m.current_missions.size(), 1u);
    EXPECT_EQ(m.total_mission_completed, 1);
}

TEST_F(MissionsTest, TasksWhoseRowLeftTheTableAreDroppedWithALog) {
    load({{"origin_mission_created", true},
          {"current_missions",
           {{{"key", "gone"}, {"end", 5.0}, {"hero", "Ice Rat"}, {"index", 0.0}},
            {{"key", "walk"}, {"end", 0.0}, {"hero", ""}, {"index", 1.0}}}}});
    // One warning for the one row that is missing; the rest of the section still loads.
    EXPECT_EQ(log.warnings().size(), 1u);
    ASSERT_EQ(m.current_missions.size(), 1u);
    EXPECT_EQ(m.current_missions[0].key, "walk");
    // With the task dropped, its hero must not stay away for good.
    EXPECT_EQ(m.task_of("Ice Rat"), nullptr);
}

// The board is tested every second; a test that finds nothing finished must not touch it.
TEST_F(MissionsTest, ATestWithNothingFinishedLeavesTheBoardAsItWas) {
    load(Json::object());
    ASSERT_TRUE(m.start_mission("Ice Rat", m.current_missions[0].index));
    const Json before = saved();
    m.start_check();
    // Three seconds pass on both the clock and the tree. The shortest row lasts 10 s, so whichever
    // task was drawn is still running.
    for (int i = 0; i < 3; ++i) {
        clock.now += 1.0;
        tree.run_for(1.05);
    }
    EXPECT_FALSE(m.check_missions());
    EXPECT_EQ(saved(), before);
    // This compares addresses: task_of() must point at the entry on the board itself, not at a
    // copy.
    EXPECT_EQ(m.task_of("Ice Rat"), &m.current_missions[0]);
    for (const auto& t : m.current_missions) EXPECT_FALSE(t.key.empty());
}

TEST_F(MissionsTest, ANewDayKeepsTasksUnderWayUncounted) {
    load(Json::object());
    const std::int64_t sent = m.current_missions[0].index;
    ASSERT_TRUE(m.start_mission("Ice Rat", sent));
    svc().times.can_refresh.emit();
    // The task under way is kept and three new ones join it, while the two free ones of the old
    // day are dropped.
    ASSERT_EQ(m.current_missions.size(), 4u);
    EXPECT_EQ(m.current_missions[0].index, sent);
    // It no longer counts toward the daily figure, so the new day starts with its full three.
    EXPECT_FALSE(m.current_missions[0].count);
    EXPECT_EQ(m.mission_created, 3);

    // Far beyond the longest row, so the task has ended whichever row it came from.
    clock.now += 1e6;
    ASSERT_TRUE(m.check_missions());
    EXPECT_EQ(m.total_mission_completed, 1);
    EXPECT_EQ(m.mission_completed, 0);  // an uncounted task
}

TEST_F(MissionsTest, RewardsScaleWithTheHerosTier) {
    EXPECT_DOUBLE_EQ(m.hero_tier_scale("Ice Rat"), 1.0);  // without the research
    research("hero_boost_task", 1.0);
    EXPECT_DOUBLE_EQ(m.hero_tier_scale("Ice Rat"), svc().heroes.tier("Ice Rat").task_boost);
    // No hero selected means no scaling, even with the research.
    EXPECT_DOUBLE_EQ(m.hero_tier_scale(""), 1.0);
    std::vector<double> factors;
    for (const auto& t : game::Heroes::TIERS()) factors.push_back(t.task_boost);
    // From the lowest tier to the highest.
    EXPECT_EQ(factors, (std::vector<double>{1.1, 1.2, 1.3, 1.5}));
    struct Case {
        const char* row;
        double scale;
        int materials;
    };
    // floor(ceil(base x scale) x 1): bases 3, 5, 10, 20.
    const Case cases[] = {{"walk", 1.0, 3}, {"walk", 1.1, 4}, {"hunt", 1.2, 6}, {"siege", 1.3, 13}, {"quest", 1.5, 30}};
    // The product is rounded up: base 3 x 1.1 = 3.3 gives 4, while 5 x 1.2 gives 6, 10 x 1.3 gives
    // 13 and 20 x 1.5 gives 30.
    for (const Case& c : cases) EXPECT_EQ(Missions::material(*m.row(c.row), c.scale), c.materials) << c.row;
}

TEST_F(MissionsTest, SlotsAndBatchesArePaidAndCapped) {
    load(Json::object());
    game::Currencies& wallet = svc().currencies;
    EXPECT_FALSE(m.buy_slot());  // no ruby
    wallet.modify("ruby", 1000);
    // Timeline 0 of the first world: 3 slots.
    ASSERT_TRUE(m.buy_slot());
    EXPECT_EQ(wallet.ruby(), 950.0);
    EXPECT_EQ(m.current_missions.size(), 4u);
    EXPECT_EQ(m.mission_created, 4);
    EXPECT_TRUE(m.current_missions.back().count);
    ASSERT_TRUE(m.buy_slot());
    ASSERT_TRUE(m.buy_slot());
    // The slots cost 50, 100 and 150, so 1000 goes down to 700.
    EXPECT_EQ(wallet.ruby(), 700.0);
    EXPECT_TRUE(m.ruby_count_update_maxed());
    EXPECT_FALSE(m.buy_slot());
    // A refused purchase takes no ruby.
    EXPECT_EQ(wallet.ruby(), 700.0);
    EXPECT_EQ(m.ruby_count_update, 3);

    // Batches: the research's daily allowance, enforced here too.
    EXPECT_FALSE(m.add_missions());
    research("add_task", 1.0);
    ASSERT_TRUE(m.add_missions());
    EXPECT_EQ(wallet.ruby(), 600.0);
    // A batch is as large as the daily slots, now 3 + 3 = 6, and comes on top of the six tasks
    // present.
    EXPECT_EQ(m.current_missions.size(), 12u);
    // Tasks from a batch are not counted toward the daily figure, unlike the one that comes with a
    // slot.
    EXPECT_FALSE(m.current_missions.back().count);
    EXPECT_FALSE(m.add_missions());
    EXPECT_EQ(wallet.ruby(), 600.0);
    // The new day clears the count of batches bought, so the allowance is open again.
    svc().times.can_refresh.emit();
    EXPECT_EQ(m.task_added_c, 0);
}

TEST_F(MissionsTest, TheManyTasksAchievementComesAt420) {
    load(Json::object());
    // Two short of the mark, so the loop sees the achievement still locked at 418 and at 419.
    m.total_mission_completed = 418;
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(svc().achievements.unlocked("FINISH_1000_TASK"));
        // Each round uses up one of the board's three tasks, which is enough for the two rounds.
        const std::int64_t task = first_free();
        ASSERT_TRUE(m.start_mission("Ice Rat", task));
        clock.now += 1e6;
        ASSERT_TRUE(m.check_missions());
    }
    EXPECT_EQ(m.total_mission_completed, 420);
    EXPECT_TRUE(svc().achievements.unlocked("FINISH_1000_TASK"));
    EXPECT_TRUE(svc().achievements.unlocked("FINISH_100_TASK"));
}

TEST_F(MissionsTest, TheSectionRoundTripsAndAnEmptyTableCrashesNothing) {
    load(Json::object());
    ASSERT_TRUE(m.start_mission("Ice Rat", m.current_missions[1].index));
    const Json first = saved();
    load(first);
    // A board with one task under way must come back the same, its hero and end time included.
    EXPECT_EQ(saved(), first);

    m.set_table(Json::object());
    load(Json::object());
    EXPECT_TRUE(m.current_missions.empty());
    // The first batch counts as made even though the table had no row to fill it with.
    EXPECT_TRUE(m.origin_mission_created);
    EXPECT_FALSE(m.add_missions());
    // Runs one repeating test over a board with no tasks; getting through it is all that is asked.
    m.start_check();
    tree.run_for(1.05);
}

}  // namespace
