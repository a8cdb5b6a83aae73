/*
 * Checks the lifetime counters and what follows from them: achievements, statistics sent to the
 * store, and the saved section. Values enter through add and record, or through a "Records"
 * section placed in the saves and read by load_all. The fake store notes its calls in order, so
 * tests check both their number and their sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fakes/store_fixture.hpp"
#include "game/core/achievements.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"

namespace {

using game::Records;
using game::svc;
using M = Records::MISCS;

class LifetimeRecords : public game::fakes::StoreBuildTest {
protected:
    static Records& records() { return svc().records; }
    static bool unfinished(std::string_view key) {
        const auto& u = records().unfinished_achievements();
        return std::find(u.begin(), u.end(), key) != u.end();
    }
};

TEST_F(LifetimeRecords, ThresholdsAreGrantedOnceInOneStep) {
    auto& store = start_store();
    // One add crosses the thresholds 1 and 10 together, so two grants follow. Their order is not
    // by size: 10 comes before 1 here, while 1M_GOLD comes last below. The further 5 make 15,
    // which reaches nothing new.
    records().add(M::SCROLL, 10);
    EXPECT_EQ(store.count("set_achievement"), 2);
    EXPECT_EQ(store.of("set_achievement")[0].key, "10_SCROLL");
    EXPECT_EQ(store.of("set_achievement")[1].key, "1_SCROLL");
    EXPECT_TRUE(svc().achievements.unlocked("10_SCROLL"));
    EXPECT_TRUE(svc().achievements.unlocked("1_SCROLL"));
    EXPECT_FALSE(svc().achievements.unlocked("100_SCROLL"));
    EXPECT_FALSE(unfinished("10_SCROLL"));
    EXPECT_TRUE(unfinished("100_SCROLL"));

    records().add(M::SCROLL, 5);
    EXPECT_EQ(store.count("set_achievement"), 2);
    records().add(M::GOLD, 1.0e6);
    EXPECT_EQ(store.of("set_achievement").back().key, "1M_GOLD");
    EXPECT_EQ(store.count("set_achievement"), 4);
}

TEST_F(LifetimeRecords, ThreeStatisticsArePushedAfterEachAdd) {
    auto& store = start_store();
    records().add(M::GOLD, 12.9);
    // This counter is none of the three statistics, yet adding to it sends all three again, which
    // makes six calls.
    records().add(M::ENEMY_KILLED, 1);
    const auto stats = store.of("set_stat_int");
    ASSERT_EQ(stats.size(), 6u);
    EXPECT_EQ(stats[0].key, "scrolls");
    EXPECT_EQ(stats[1].key, "gold");
    EXPECT_EQ(stats[1].value, 12);  // the whole part
    EXPECT_EQ(stats[2].key, "paper");
    EXPECT_EQ(stats[5].key, "paper");
}

TEST_F(LifetimeRecords, RecordKeepsOrReplaces) {
    EXPECT_EQ(records().value(M::BOSS_KILLED), 0);
    records().record(M::GAME_FIRST_START, 1000, false);
    records().record(M::GAME_FIRST_START, 2000, false);
    EXPECT_EQ(records().value(M::GAME_FIRST_START), 1000);
    records().record(M::GAME_FIRST_START, 3000);
    EXPECT_EQ(records().value(M::GAME_FIRST_START), 3000);

    // Values that are not finite are refused with a warning each, and do not even create the
    // entry.
    records().add(M::WAVE, std::nan(""));
    records().record(M::WAVE, INFINITY);
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_FALSE(records().has(M::WAVE));
}

TEST_F(LifetimeRecords, OldIndexKeysMoveUnderTheirNames) {
    // Index 3 is WAVE and index 6 is GOLD. GOLD stands here under both forms, with 5 and 9, and
    // loads as 9, not as the sum 14.
    svc().saves.s("Records", {{"misc", {{"3", 57}, {"GOLD", 5}, {"6", 9}, {"note", 1}, {"42", 2}}}});
    svc().saves.load_all();
    EXPECT_EQ(records().value(M::WAVE), 57);
    EXPECT_EQ(records().value(M::GOLD), 9);
    svc().saves.save_all_signal.emit();
    const game::Json misc = svc().saves.l("Records")["misc"];
    EXPECT_FALSE(misc.contains("3"));
    EXPECT_FALSE(misc.contains("6"));
    EXPECT_EQ(misc["WAVE"], 57);
    // Keys this build does not know are kept as they were.
    EXPECT_EQ(misc["note"], 1);
    EXPECT_EQ(misc["42"], 2);
}

TEST_F(LifetimeRecords, LoadGrantsWhatIsAlreadyReached) {
    auto& store = start_store();
    svc().saves.s("Records", {{"misc", {{"PAPER", 2000}}}});
    svc().saves.load_all();
    EXPECT_TRUE(svc().achievements.unlocked("1K_PAPER"));
    EXPECT_EQ(store.count("set_achievement"), 1);
}

TEST_F(LifetimeRecords, DamagedSectionsStartFromZero) {
    svc().saves.s("Records", {{"misc", 5}, {"recent_game_records", "x"}});
    svc().saves.load_all();
    EXPECT_EQ(log.warnings().size(), 1u);
    // Damage costs just the entry it sits in: WAVE falls back to 0 while GOLD beside it keeps its
    // 3.
    svc().saves.s("Records", {{"misc", {{"WAVE", "many"}, {"GOLD", 3}}}});
    svc().saves.load_all();
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(records().value(M::WAVE), 0);
    EXPECT_EQ(records().value(M::GOLD), 3);
    EXPECT_TRUE(records().recent_game_records().empty());
}

TEST_F(LifetimeRecords, RunTableKeepsTheTenBest) {
    game::Json runs = game::Json::object();
    // The score is difficulty times 100 plus wave, so run 11 has difficulty 2 and scores 211,
    // while run 10 has difficulty 1 and scores 110. The two lowest, 0 and 3, fall out of the
    // twelve.
    for (int i = 0; i < 12; ++i) runs[std::to_string(i)] = {{"wave", i}, {"difficulty", i % 3}};
    const game::Json kept = Records::cut_records(runs);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.begin().key(), "11");  // 2 x 100 + 11
    EXPECT_FALSE(kept.contains("0"));     // 0
    EXPECT_FALSE(kept.contains("3"));     // 3
    EXPECT_EQ(kept["11"]["score"], 211);
    records().add_record(game::Json::array());  // switched off: nothing stored
    EXPECT_TRUE(records().recent_game_records().empty());
}

}  // namespace
