/*
 * Runs the achievement and leaderboard services against a scripted fake store client that records
 * each call it receives. A test usually starts the store with a callback that sets the fake's
 * answers, makes a request, steps some frames and then checks both the recorded calls and the
 * service's own state. The frames matter because answers arrive while the tree steps, not inside
 * the request. Leaderboard work is a chain: the board must be found before an upload or download
 * has any effect, and each later request waits for the one before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/store_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/achievements.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/steam_global.hpp"
#include "game/ui/leaderboard_pop.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::svc;
using game::fakes::FakeStoreClient;

class StoreServices : public game::fakes::StoreBuildTest {
protected:
    static game::Achievements& achievements() { return svc().achievements; }
    static game::Leaderboards& boards() { return svc().leaderboards; }
    // Advances the tree by n steps of a sixtieth of a second. Pending store answers are delivered
    // during these steps, so a check placed before the call sees the state between request and
    // answer.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
    }
};

TEST_F(StoreServices, OutsideTheStoreBuildAchievementsStayInMemory) {
    EXPECT_EQ(svc().steam_global.client(), nullptr);
    achievements().gain_achievement("RETREAT");
    achievements().gain_achievement("RETREAT");
    // Gaining a key twice keeps one entry and an unknown key adds none, which is why three calls
    // end with a size of 1.
    achievements().gain_achievement("NOT_A_KEY");
    EXPECT_TRUE(achievements().unlocked("RETREAT"));
    EXPECT_EQ(achievements().achievements().size(), 1u);
    boards().init_leaderboard();
    boards().download_scores();
    // Gives an answer time to arrive, so the checks below show that no request was pending rather
    // than that it was merely slow.
    frames(3);
    EXPECT_FALSE(boards().initialized);
    EXPECT_FALSE(boards().score_board().has_value());

    // Starting with a client outside the store build drops it unused.
    svc().steam_global.start(std::make_unique<FakeStoreClient>());
    EXPECT_EQ(svc().steam_global.client(), nullptr);
}

TEST_F(StoreServices, StartUpReadsTheUnlockedStatesWhenStatsArrive) {
    // Set before the start because the difficulty achievements are granted from this value once
    // the statistics have arrived.
    svc().difficulty.set_max_available_difficulty(3);
    auto& store = start_store([](FakeStoreClient& c) { c.unlocked["FIND_QUARN"] = true; });
    EXPECT_TRUE(svc().steam_global.initialized);
    EXPECT_EQ(svc().steam_global.steam_username, "Tester");
    EXPECT_EQ(store.count("request_current_stats"), 1);
    EXPECT_EQ(log.prints().back(), "start game for Tester");
    // The request has already gone out, but its answer has not been delivered, so the state the
    // store holds is still unknown here.
    EXPECT_FALSE(achievements().unlocked("FIND_QUARN"));
    frames();
    EXPECT_TRUE(achievements().unlocked("FIND_QUARN"));
    // The fake store has one unlocked key and three more are granted below, yet 43 entries exist,
    // so locked achievements have entries too.
    EXPECT_EQ(achievements().achievements().size(), 43u);
    // Difficulty 3 reached: 1 (not an achievement) to 4.
    std::vector<std::string> granted;
    for (const auto& c : store.of("set_achievement")) granted.push_back(c.key);
    // Comparing the whole list also fixes the order and shows that FIND_QUARN, which the store
    // already had, is not sent back to it.
    EXPECT_EQ(granted, (std::vector<std::string>{"UNLOCK_D_02", "UNLOCK_D_03", "UNLOCK_D_04"}));
    EXPECT_EQ(store.of("set_stat_int").back().key, "difficulty");
    EXPECT_EQ(store.of("set_stat_int").back().value, 3);
}

TEST_F(StoreServices, FailedStartMakesNoRequests) {
    // A failed start leaves no client to ask, so the test shares ownership of the call record and
    // can still read it afterwards.
    std::shared_ptr<std::vector<FakeStoreClient::Call>> journal;
    start_store([&](FakeStoreClient& c) {
        c.init_result = {2, "no store running"};
        journal = c.journal;
    });
    EXPECT_FALSE(svc().steam_global.initialized);
    EXPECT_EQ(svc().steam_global.client(), nullptr);
    ASSERT_EQ(journal->size(), 1u);  // init only, no statistics request
    EXPECT_EQ((*journal)[0].name, "init");
    EXPECT_EQ(log.prints().back(), "[STEAM] Failed to initialize Steam: no store running");
}

TEST_F(StoreServices, StatsErrorResultLeavesAchievementsUnread) {
    start_store([](FakeStoreClient& c) {
        c.stats_result = 2;
        // The fake does hold this unlock, so the check below fails if the service reads states
        // despite the error result.
        c.unlocked["RETREAT"] = true;
    });
    frames();
    EXPECT_FALSE(achievements().unlocked("RETREAT"));
}

TEST_F(StoreServices, UnlocksAndStatisticsGoToTheStore) {
    auto& store = start_store();
    achievements().gain_achievement("KILL_BY_SWIPE");
    achievements().gain_achievement("KILL_BY_SWIPE");
    achievements().gain_achievement("UNLOCK_D_01");
    // Of the three gains above one reaches the store: the repeat is already unlocked, and
    // UNLOCK_D_01 is not an achievement because difficulty 1 has none.
    ASSERT_EQ(store.count("set_achievement"), 1);
    EXPECT_EQ(store.count("store_stats"), 1);
    // The third argument selects the float statistic. Without it, as with "tasks" below, the value
    // goes out as an integer.
    achievements().record_stats("dice_point", 5, true);
    ASSERT_EQ(store.count("set_stat_float"), 1);
    EXPECT_EQ(store.of("set_stat_float")[0].key, "dice_point");
    EXPECT_EQ(store.of("set_stat_float")[0].value, 5.0);
    achievements().record_stats("tasks", 7);
    EXPECT_EQ(store.of("set_stat_int").back().value, 7);
    achievements().reset_all();
    EXPECT_EQ(store.count("reset_all_stats"), 1);
    EXPECT_EQ(store.of("reset_all_stats")[0].value, 1);  // achievements included
}

TEST_F(StoreServices, LeaderboardIsFoundThenBothListsDownload) {
    auto& store = start_store([](FakeStoreClient& c) {
        // Each entry is rank, score and user id, and the names are looked up by id. So {1, 900, 7}
        // is shown as "1", "900", "Ana".
        c.global_entries = {{1, 900, 7}, {2, 450, 42}};
        c.own_entries = {{2, 450, 42}};
        c.names = {{7, "Ana"}, {42, "Tester"}};
    });
    int done = 0;
    auto conn = boards().has_initialized.connect([&] { ++done; });
    boards().upload_score(10);  // before the board is known: dropped
    boards().init_leaderboard();
    boards().download_scores();  // no handle yet: nothing
    EXPECT_EQ(store.count("find_leaderboard"), 1);
    EXPECT_EQ(store.of("find_leaderboard")[0].key, "high score");
    // These frames cover the whole chain: the board is found, then the global list and then the
    // player's own list are downloaded. The signal fires once at the end, not once per list.
    frames(4);
    EXPECT_TRUE(boards().initialized);
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(boards().score_board().has_value());
    const auto board = *boards().score_board();
    ASSERT_EQ(board.global.size(), 2u);
    EXPECT_EQ(board.global[0], (game::SteamGlobal::LeaderboardEntry{"1", "900", "Ana"}));
    EXPECT_EQ(board.self, (std::vector<game::SteamGlobal::LeaderboardEntry>{{"2", "450", "Tester"}}));
    EXPECT_EQ(store.of("download_leaderboard_entries")[0].key, "1-100/0");
    // The own list is asked for by user id, and 42 is the id the fake gives the name Tester.
    EXPECT_EQ(store.of("download_leaderboard_entries_for_users")[0].key, "42");
    // The score of 10 sent before the board was known was not queued: even now that the board is
    // ready, no upload has gone out.
    EXPECT_EQ(store.count("upload_leaderboard_score"), 0);

    boards().upload_score(1234);
    EXPECT_EQ(store.of("upload_leaderboard_score")[0].value, 1234);
    EXPECT_EQ(store.of("upload_leaderboard_score")[0].key, "keep_best");
    EXPECT_EQ(store.last_handle, 77u);
}

TEST_F(StoreServices, DownloadsAskedTogetherRunOneAfterTheOther) {
    auto& store = start_store([](FakeStoreClient& c) { c.global_entries = {{1, 5, 42}}; });
    boards().init_leaderboard();
    frames(4);
    int done = 0;
    // Connected after the first download has finished, so the counter covers just the two requests
    // below.
    auto conn = boards().has_initialized.connect([&] { ++done; });
    boards().download_scores();
    boards().download_scores();
    // The second request waits for the first. The count is 2 here and becomes 3 after the frames,
    // when the waiting request has had its turn.
    EXPECT_EQ(store.count("download_leaderboard_entries"), 2);  // one from the start, one now
    frames(8);
    // Requests are not merged: each one downloads both lists and emits its own signal.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(store.count("download_leaderboard_entries"), 3);
    EXPECT_EQ(store.count("download_leaderboard_entries_for_users"), 3);
}

TEST_F(StoreServices, BoardNotFoundLeavesTheServiceUninitialized) {
    auto& store = start_store([](FakeStoreClient& c) { c.board_found = false; });
    boards().init_leaderboard();
    frames(3);
    EXPECT_FALSE(boards().initialized);
    // One stored result supplies both iterators for the search, since two calls could return
    // separate vectors. The message may stand anywhere in it.
    const auto prints = log.prints();
    EXPECT_NE(std::find(prints.begin(), prints.end(), "No handle was found"), prints.end());
    boards().upload_score(50);
    EXPECT_EQ(store.count("upload_leaderboard_score"), 0);
    // A later call looks again.
    store.board_found = true;
    // A failed search is not remembered as final, so calling this again is enough to recover.
    boards().init_leaderboard();
    frames(4);
    EXPECT_TRUE(boards().initialized);
}

TEST_F(StoreServices, AnUploadIsAnsweredBeforeTheListsAreDownloaded) {
    auto& store = start_store([](FakeStoreClient& c) {
        c.global_entries = {{1, 900, 7}};
        c.names = {{7, "Ana"}, {42, "Tester"}};
    });
    boards().upload_then_download(500);  // before the board is known: nothing
    EXPECT_EQ(store.count("upload_leaderboard_score"), 0);
    boards().init_leaderboard();
    frames(4);
    ASSERT_TRUE(boards().initialized);
    // Emptied so that the indexes below count from this upload and not from the start-up requests.
    store.calls.clear();
    // The store puts the new best score on the board when it answers the upload.
    store.global_entries = {{1, 1500, 42}, {2, 900, 7}};
    boards().upload_then_download(1500);
    // Exactly one call goes out at once. Downloading now could fetch the lists before the new
    // score is on them.
    ASSERT_EQ(store.calls.size(), 1u);
    EXPECT_EQ(store.calls[0].name, "upload_leaderboard_score");
    EXPECT_EQ(store.calls[0].value, 1500);
    frames(4);
    ASSERT_GE(store.calls.size(), 3u);
    EXPECT_EQ(store.calls[1].name, "download_leaderboard_entries");
    EXPECT_EQ(store.calls[2].name, "download_leaderboard_entries_for_users");
    EXPECT_EQ(boards().score_board()->global.front(), (game::SteamGlobal::LeaderboardEntry{"1", "1500", "Tester"}));

    // A failed upload still brings the lists; a score of 0 is not sent, the lists still come.
    for (const std::int64_t score : {std::int64_t(700), std::int64_t(0)}) {
        // Cleared on each pass so the counts belong to one score: 700 gives one failed upload and
        // one download, 0 gives no upload and one download.
        store.calls.clear();
        store.upload_ok = false;
        boards().upload_then_download(score);
        frames(4);
        EXPECT_EQ(store.count("upload_leaderboard_score"), score > 0 ? 1 : 0) << score;
        EXPECT_EQ(store.count("download_leaderboard_entries"), 1) << score;
    }
    log.prints();
}

TEST_F(StoreServices, ClosingTheLeaderboardUploadsTheBestScoreThenDownloads) {
    auto& store = start_store([](FakeStoreClient& c) { c.global_entries = {{1, 900, 7}}; });
    // The lists must be loaded first, because the score board is dereferenced below to fill the
    // popup.
    boards().init_leaderboard();
    frames(4);
    svc().difficulty.high_score = 321;
    svc().global.debug_build = false;
    auto layer = std::make_unique<game::PopupLayer>();
    auto* pop = layer->make_child<game::LeaderboardPop>();
    // Ownership of the layer moves to the tree here. The raw popup pointer stays usable because
    // the layer, now held by the root, owns the popup.
    tree.root()->add(std::move(layer));
    pop->scores = *boards().score_board();
    pop->pop();
    // Half a second for the popup to open. The record is cleared only after that, so what follows
    // comes from closing it.
    frames(30);
    store.calls.clear();
    pop->hide_pop();
    frames(30);
    ASSERT_GE(store.calls.size(), 2u);
    EXPECT_EQ(store.calls[0].name, "upload_leaderboard_score");
    EXPECT_EQ(store.calls[0].value, 321);
    EXPECT_EQ(store.calls[1].name, "download_leaderboard_entries");
    // Thirty frames after closing, the score has still been sent just once, so closing does not
    // repeat the upload.
    EXPECT_EQ(store.count("upload_leaderboard_score"), 1);
    log.prints();
}

}  // namespace
