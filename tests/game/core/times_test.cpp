/*
 * Checks the daily reset by driving two separate kinds of time. The fake clock supplies the UTC
 * date and moves only when a test changes it, while stepping the tree runs the timer that compares
 * that date with the last reset. A test loads a save with a chosen last reset, steps past a check
 * and counts the refresh signals. The last reset and the daily seed live both in the service and
 * in the "times" save section, so several tests check the two together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/notifications.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"

namespace {

using game::Records;
using game::svc;
using game::Times;
using Clock = game::fakes::FakeClock;

class DailyClock : public game::fakes::ServicesTest {
protected:
    DailyClock() {
        // The export's message names the file it wrote.
        (void)engine::translations().load_csv_text("keys,en\nEXPORT_HINT_2,Saved to %s\nEXPORT_HINT_4,Exported\n", "test");
        // The clock must be replaced before a test loads a save, so that no step reads the
        // machine's real time.
        times().set_clock(clock.source());
        refreshes_ = times().can_refresh.connect([this] { ++refreshes; });
    }
    // The translation table is shared by the whole process, so these texts would otherwise remain
    // for later tests.
    ~DailyClock() override { engine::translations().clear(); }
    static Times& times() { return svc().times; }

    // A save whose last reset was at `last`, read at `now`, with loading complete.
    void start_at(double last, double now) {
        // The clock is set before loading so that whatever reads the time during the load already
        // sees `now`.
        clock.now = now;
        svc().saves.s("times", {{"last_refresh", last}, {"daily_seed", 99}});
        svc().saves.load_all();
        // Opens the gate for the daily check. While this is false the timer runs but no new day
        // starts.
        times().all_load_complete = true;
    }
    // Counts the regular files anywhere below the documents folder. The bool adds 0 or 1, so
    // folders are left out.
    std::size_t exports() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dirs.docs())) n += e.is_regular_file();
        return n;
    }

    fakes::TempUserDirs dirs;
    Clock clock;
    int refreshes = 0;

private:
    // Declared last and therefore destroyed first, before the counter that its handler writes to.
    engine::ScopedConnection refreshes_;
};

TEST_F(DailyClock, MidnightStartsANewDayWithinOneCheck) {
    start_at(Clock::utc(2025, 3, 10, 23, 59, 58), Clock::utc(2025, 3, 11, 0, 0, 1));
    ASSERT_TRUE(svc().saves.save_all());  // a slot file for the daily export
    // Read before the refresh, because the check below expects the day number to grow by exactly
    // one.
    const auto day = times().day();
    // Checks come every 5 seconds: nothing has happened at 4.9, and 4.9 + 0.2 = 5.1 is just past
    // the first one.
    tree.run_for(4.9);
    EXPECT_EQ(refreshes, 0);
    tree.run_for(0.2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(times().day(), day + 1);
    EXPECT_EQ(svc().records.value(Records::MISCS::REFRESH), 1);
    EXPECT_EQ(exports(), 1u);
    // The reset is stamped with the clock's own time, one second past midnight, not with midnight
    // itself.
    EXPECT_EQ(times().last_refresh_time, std::int64_t(Clock::utc(2025, 3, 11, 0, 0, 1)));
    EXPECT_EQ(svc().saves.l("times")["last_refresh"], times().last_refresh_time);
    EXPECT_FALSE(times().timer().is_stopped());
    // Covers several further checks. They find the stored date equal to today's and do nothing.
    tree.run_for(20);
    EXPECT_EQ(refreshes, 1);  // the same day only once
}

TEST_F(DailyClock, OnlyADateThatMovesForwardCounts) {
    struct Case {
        double last, now;
        bool new_day;
    };
    // The year has to be compared before month and day. From 15 January 2026 back to 20 December
    // 2025 the month grows from 1 to 12, yet the date is earlier. From 31 December to 1 January
    // both month and day shrink, yet a new day has begun.
    const Case cases[] = {
        {Clock::utc(2025, 6, 15, 12), Clock::utc(2025, 5, 20, 12), false},   // set back within a year
        {Clock::utc(2026, 1, 15, 12), Clock::utc(2025, 12, 20, 12), false},  // set back over new year
        {Clock::utc(2025, 12, 31, 22), Clock::utc(2026, 1, 1, 1), true},
        {Clock::utc(2025, 4, 2, 0, 0, 1), Clock::utc(2025, 4, 2, 23, 59, 59), false},  // hours never count
        {Clock::utc(2025, 2, 28, 12), Clock::utc(2025, 3, 1, 0), true},
    };
    for (const Case& c : cases) {
        refreshes = 0;
        start_at(c.last, c.now);
        // Just long enough for one check on each pass, so the counter can only be 0 or 1.
        tree.run_for(5.1);
        EXPECT_EQ(refreshes, c.new_day ? 1 : 0) << Times::iso_text(std::int64_t(c.last)) << " -> "
                                                 << Times::iso_text(std::int64_t(c.now));
    }
}

TEST_F(DailyClock, ClockSetBackShowsDaysInFrontAndTheNotice) {
    std::vector<std::string> notes;
    // Connected before the save is loaded, so the notice is caught whichever later step sends it.
    auto conn = svc().notifications.notify.connect([&](std::string key, bool) { notes.push_back(key); });
    start_at(Clock::utc(2025, 6, 15, 12), Clock::utc(2025, 5, 20, 12));
    // Next midnight after the last reset is 16 June: 26 days 12 hours away.
    EXPECT_EQ(times().next_refresh(), "26:12:00:00");
    EXPECT_TRUE(times().time_manipulated);
    EXPECT_EQ(notes, std::vector<std::string>{"Please stop your time magic"});
    // Seven seconds later 26:11:59:53 remain, which is not a whole minute, so asking again sends
    // no second notice.
    clock.now += 7;
    EXPECT_TRUE(std::regex_match(times().next_refresh(), std::regex(R"(\d+:\d\d:\d\d:\d\d)")));
    EXPECT_EQ(notes.size(), 1u);  // only on whole minutes

    // Accepts the clock as it stands by making it the last reset. It reads 12:00:07, so the next
    // midnight is 11:59:53 away and the day part disappears.
    times().save_time_again();
    EXPECT_EQ(times().next_refresh(), "11:59:53");
    EXPECT_FALSE(times().time_manipulated);
    EXPECT_EQ(svc().saves.l("times")["last_refresh"], std::int64_t(clock.now));
}

TEST_F(DailyClock, TimeLeftOnANormalDayAndBeforeLoadingCompletes) {
    start_at(Clock::utc(2025, 3, 10, 10), Clock::utc(2025, 3, 10, 20, 0, 0));
    EXPECT_EQ(times().next_refresh(), "04:00:00");
    EXPECT_FALSE(times().time_manipulated);
    // A due day that has not started yet shows zero, not a time of day.
    clock.now = Clock::utc(2025, 3, 12, 7, 30);
    EXPECT_EQ(times().next_refresh(), "00:00:00");
}

TEST_F(DailyClock, FirstStartBeginsADayAtTheFirstCheckAfterLoading) {
    clock.set(2025, 8, 1, 9);
    svc().saves.load_all();
    EXPECT_EQ(times().last_refresh_time, 0);
    // Loading without a stored section creates one, so a first start has the same layout as a
    // later one.
    EXPECT_TRUE(svc().saves.has("times"));
    tree.run_for(12);
    EXPECT_EQ(refreshes, 0);  // not before the title has played
    times().all_load_complete = true;
    // A last reset of 0 is the start of 1970, so the first check after the gate opens sees a later
    // date and begins a day.
    tree.run_for(5.1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(svc().records.value(Records::MISCS::REFRESH), 1);
    EXPECT_EQ(exports(), 0u);  // a fresh install has no slot file to export
}

TEST_F(DailyClock, TodaysSeedIsStableUntilTheNextDay) {
    clock.set(2025, 8, 1, 9);
    svc().saves.load_all();
    times().all_load_complete = true;
    const auto seed = times().seed_today();
    clock.now += 3600;
    EXPECT_EQ(times().seed_today(), seed);
    // Writes today's seed into the save before the reload. The seed is kept there and not worked
    // out again from the date.
    svc().saves.save_all_signal.emit();
    svc().saves.load_all();  // as after a restart
    EXPECT_EQ(times().seed_today(), seed);

    clock.set(2025, 8, 2, 0, 0, 3);
    tree.run_for(5.1);
    ASSERT_EQ(refreshes, 1);
    EXPECT_NE(times().seed_today(), seed);
    EXPECT_EQ(svc().saves.l("times")["daily_seed"], times().seed_today());

    // The daily seed is a function of the UTC day alone.
    const auto daily = times().seed_daily();
    // From 00:00:03 to 23:59:59 on the same date the result stays equal, and no frames are needed
    // because nothing is stored.
    clock.set(2025, 8, 2, 23, 59, 59);
    EXPECT_EQ(times().seed_daily(), daily);
    clock.set(2025, 8, 3);
    EXPECT_NE(times().seed_daily(), daily);
}

TEST_F(DailyClock, ChecksFollowRealTimeAtDoubleSpeed) {
    start_at(Clock::utc(2025, 3, 10, 23, 59, 58), Clock::utc(2025, 3, 11, 0, 0, 1));
    // If the timer followed game time, 4.9 seconds at double speed would count as 9.8 and the
    // check would already have run.
    tree.set_time_scale(2.0);
    tree.run_for(4.9);
    EXPECT_EQ(refreshes, 0);
    tree.run_for(0.2);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DailyClock, StartCompareChecksOnlyWhenTheTimerIsStopped) {
    start_at(Clock::utc(2025, 3, 10, 12), Clock::utc(2025, 3, 11, 1));
    times().start_compare();
    EXPECT_EQ(refreshes, 0);
    times().timer().stop();
    // With the timer stopped the comparison runs inside the call, so the refresh is counted
    // without stepping the tree.
    times().start_compare();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DailyClock, AscensionStartsANewDayAfterLoading) {
    start_at(Clock::utc(2025, 3, 10, 8), Clock::utc(2025, 3, 10, 9));
    // Both times fall on 10 March, so the date alone would not start a day. Ascending sets the
    // last reset to 0, and the next check then treats today as new.
    svc().ascensions.start_ascension.emit();
    EXPECT_EQ(times().last_refresh_time, 0);
    EXPECT_EQ(svc().saves.l("times")["last_refresh"], 0);
    tree.run_for(5.1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DailyClock, BrokenClocksAndDamagedSectionsStayInRange) {
    struct Case {
        double now;
        bool new_day;
    };
    // Converting a double outside the integer's range is undefined in C++, so such values must be
    // bounded first. A huge finite time counts as far in the future and starts a day, while NaN
    // and infinity do not.
    const Case cases[] = {{1.0e300, true}, {-1.0e300, false}, {std::nan(""), false}, {INFINITY, false}};
    for (const Case& c : cases) {
        refreshes = 0;
        start_at(Clock::utc(2025, 3, 10, 8), c.now);
        tree.run_for(5.1);
        EXPECT_EQ(refreshes, c.new_day ? 1 : 0) << c.now;
        EXPECT_FALSE(times().next_refresh().empty());
    }
    clock.set(2025, 3, 10, 9);
    // A text and a negative reset both load as 0, and an enormous last save is cut to the allowed
    // maximum, so damaged values never reach the date arithmetic.
    svc().saves.s("times", {{"last_refresh", "yesterday"}, {"time_manipulation_reset", -5}, {"last_save", 1e308}});
    svc().saves.load_all();
    EXPECT_EQ(times().last_refresh_time, 0);
    EXPECT_EQ(times().time_manipulation_reset, 0);
    EXPECT_LE(times().last_save_time, Times::MAX_SECONDS);
}

TEST_F(DailyClock, UtcFieldsOfTimes) {
    const Times::Utc leap = Times::utc(std::int64_t(Clock::utc(2024, 2, 29, 23, 59, 59)));
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2u);
    EXPECT_EQ(leap.day, 29u);
    EXPECT_EQ(leap.second, 59u);
    // Seconds before 1970 must round down to the previous day. Plain integer division would turn
    // -1 / 86400 into day 0 and give the wrong date.
    EXPECT_EQ(Times::iso_text(-1), "1969-12-31T23:59:59");
}

}  // namespace
