/*
 * Runs the store client on a file in temporary user folders and checks what survives from one
 * client to the next. Requests such as finding a leaderboard are answered through signals while
 * run_callbacks runs, and changes reach the file in batches. The remaining tests start from a file
 * that cannot be parsed and from one that parses but holds values of the wrong type.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fakes/temp_user_dirs.hpp"
#include "game/core/local_store_client.hpp"

namespace {

using game::LocalStoreClient;
using game::StoreClient;

class LocalStore : public ::testing::Test {
protected:
    // As a fixture member it outlives the clients in the test bodies, so a client that writes when
    // it ends still has its folder.
    fakes::TempUserDirs dirs;
};

TEST_F(LocalStore, KeepsAchievementsStatsAndBoardsInTheDataFolder) {
    std::uint64_t user = 0;
    {
        // The third argument of 0.0 lets the next round of callbacks write again at once, hence
        // the counts of 1 and then 2 below. The block ends this client before the next one reads
        // the file.
        LocalStoreClient client("store", 5, 0.0);
        ASSERT_EQ(client.init().status, 0);
        user = client.user_id();
        EXPECT_NE(user, 0u);
        EXPECT_FALSE(client.get_achievement("RETREAT").achieved);
        client.set_achievement("RETREAT");
        client.set_stat_int("gold", 1200);
        client.set_stat_float("dice_point", 3.0);
        // Many stores in one frame write the file once.
        for (int i = 0; i < 100; ++i) client.store_stats();
        client.find_leaderboard("high score");
        std::uint64_t handle = 0;
        // Connecting after the request is early enough, because the answer comes only with
        // run_callbacks.
        auto conn = client.leaderboard_find_result.connect([&](std::uint64_t h, int found) {
            EXPECT_EQ(found, 1);
            handle = h;
        });
        client.run_callbacks();
        EXPECT_EQ(client.file_writes(), 1);
        ASSERT_NE(handle, 0u);
        client.upload_leaderboard_score(300, true, handle);
        client.upload_leaderboard_score(200, true, handle);  // a worse score keeps the best
        client.run_callbacks();
        EXPECT_EQ(client.file_writes(), 2);
    }
    LocalStoreClient again("store", 5);
    ASSERT_EQ(again.init().status, 0);
    EXPECT_EQ(again.user_id(), user);
    EXPECT_TRUE(again.get_achievement("RETREAT").achieved);
    EXPECT_EQ(again.stat("gold"), 1200);
    EXPECT_EQ(again.stat("dice_point"), 3.0);

    std::vector<StoreClient::Entry> got;
    auto conn = again.leaderboard_scores_downloaded.connect(
        [&](const std::string&, std::uint64_t, const std::vector<StoreClient::Entry>& e) { got = e; });
    again.find_leaderboard("high score");
    std::uint64_t handle = 0;
    auto found = again.leaderboard_find_result.connect([&](std::uint64_t h, int) { handle = h; });
    // The handle must arrive in this round before the download can use it, so the download needs a
    // second round.
    again.run_callbacks();
    again.download_leaderboard_entries(1, 100, StoreClient::kGlobal, handle);
    again.run_callbacks();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].score, 300);
    EXPECT_EQ(got[0].global_rank, 1);
    EXPECT_EQ(again.friend_persona_name(got[0].user), again.persona_name());

    // Within the flush interval changes wait for the next write, or for the client's end.
    for (int frame = 0; frame < 3; ++frame) {
        again.set_stat_int("gold", 5 + frame);
        again.store_stats();
        again.run_callbacks();
        // The count belongs to this client alone and stays at 1 while the stat goes through 5, 6
        // and 7.
        EXPECT_EQ(again.file_writes(), 1);
    }

    again.reset_all_stats(true);
    EXPECT_FALSE(again.get_achievement("RETREAT").achieved);
    EXPECT_EQ(again.stat("gold"), 0);
}

TEST_F(LocalStore, ADamagedFileIsNeitherUsedNorOverwritten) {
    {
        std::ofstream out(dirs.file("store"));
        out << "{not json";
    }
    LocalStoreClient client("store", 5);
    const auto result = client.init();
    // Text that is not JSON fails init, and the message names the file. From then on the setters
    // return false and the callbacks must leave the file's bytes alone.
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.verbal.find("store"), std::string::npos);
    EXPECT_FALSE(client.set_achievement("RETREAT"));
    EXPECT_FALSE(client.store_stats());
    client.run_callbacks();
    std::ifstream in(dirs.file("store"));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{not json");
}

TEST_F(LocalStore, WrongTypesInTheFileAreSkipped) {
    {
        std::ofstream out(dirs.file("store"));
        out << R"({"user":{"id":"x","name":7},"achievements":{"A":"yes","B":true},"stats":{"s":"1","t":2},)"
               R"("leaderboards":{"high score":[{"user":0,"score":5},{"user":9,"name":"Bo","score":"x"},3]}})"
            << "\n";
    }
    LocalStoreClient client("store", 5);
    // Wrong types do not fail init; each bad value is dropped by itself. The id "x" gives way to a
    // new nonzero one, "yes" does not count as achieved, and the stat "1" reads as 0.
    ASSERT_EQ(client.init().status, 0);
    EXPECT_NE(client.user_id(), 0u);
    EXPECT_FALSE(client.get_achievement("A").achieved);
    EXPECT_TRUE(client.get_achievement("B").achieved);
    EXPECT_EQ(client.stat("s"), 0);
    EXPECT_EQ(client.stat("t"), 2);
    // The name is kept although the score beside it is a string.
    EXPECT_EQ(client.friend_persona_name(9), "Bo");
}

}  // namespace
