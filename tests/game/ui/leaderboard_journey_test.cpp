// The store build as the program starts it: the local store's board reaches the town's
// leaderboard button and screen, which pages through it, and an unlocked achievement, the lifetime
// statistics and the best score reach the store file in the data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "fakes/main_scene_journey.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/records.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/local_store_client.hpp"
#include "game/core/save_json.hpp"
#include "game/core/steam_global.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/leaderboard_item.hpp"
#include "game/ui/leaderboard_pop.hpp"

namespace game {
namespace {

constexpr int kOthers = 37;
constexpr std::uint64_t kMe = 4242;

// A store file from earlier runs: this player and 37 others on the high-score board.
struct SeededStore {
    SeededStore() {
        Json rows = Json::array();
        for (int i = 0; i < kOthers; ++i)
            rows.push_back({{"user", 1000 + i}, {"name", "P" + std::to_string(i + 1)}, {"score", 100000 - i * 100}});
        const Json store = {{"user", {{"id", kMe}, {"name", "Me"}}}, {"leaderboards", {{"high score", rows}}}};
        EXPECT_TRUE(Files::save_to(dirs.file("store"), store));
    }
    ::fakes::TempUserDirs dirs;
};

StoreSettings store_build() {
    StoreSettings s;
    s.store_build = true;
    return s;
}

class StoreServices : public SeededStore, public fakes::ServicesTest {
protected:
    StoreServices() : fakes::ServicesTest(store_build()) {}
};

class LeaderboardJourney : public fakes::MainSceneJourney<StoreServices> {
protected:
    LeaderboardPop* pop() const { return main()->ui().leaderboard_pop(); }
    std::string row(int r) const {
        const LeaderboardItem* item = pop()->row(r);
        return item->position_label()->text() + " " + item->name_label()->text() + " " + item->score_label()->text();
    }
};

TEST_F(LeaderboardJourney, TheTownShowsTheLocalBoardPageByPageAndTheBestScoreJoinsIt) {
    // The player's own score, not the token one a debug build sends.
    svc().global.debug_build = false;
    start(false);
    ASSERT_TRUE(main_ready());
    ASSERT_TRUE(until([] { return svc().global.in_battle && svc().leaderboards.initialized; }, 30.0));
    auto* button = hud<engine::Button>("Main/Leaderboard");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->is_visible_in_tree()) << "not in battle";
    const auto* client = dynamic_cast<const LocalStoreClient*>(svc().steam_global.client());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(svc().steam_global.steam_id, kMe);

    // Back to town through the Home button and its confirmation: the retreat is an achievement.
    // A kill's gold, as the wallet books it in a battle (which card the wave ends with is chance).
    svc().currencies.modify("gold", 25.0, true);
    ASSERT_TRUE(until([] { return svc().records.value(Records::MISCS::GOLD) > 0.0; }, 5.0));
    // A wave played to its end, so the run has a score to send.
    ASSERT_TRUE(until([] { return svc().difficulty.wave() >= 2; }, 240.0));
    run(1.0);
    ASSERT_TRUE(click(hud<engine::Button>("Main/Home")));
    ConfirmPop* confirm = main()->ui().back_confirm_pop();
    ASSERT_TRUE(until([&] { return confirm->is_visible_in_tree() && !confirm->changing(); }, 3.0));
    ASSERT_TRUE(click(confirm->button()));
    ASSERT_TRUE(until([] { return !svc().global.in_battle; }, 5.0));
    EXPECT_TRUE(svc().achievements.unlocked("RETREAT"));
    EXPECT_TRUE(client->get_achievement("RETREAT").achieved);
    EXPECT_TRUE(svc().steam_global.check_achievement("RETREAT"));
    // The lifetime gold of the run reached the store's statistics.
    EXPECT_EQ(client->stat("gold"), std::floor(svc().records.value(Records::MISCS::GOLD)));

    // The board as the store keeps it: 37 entries, ten to a page. Leaving for the town keeps the
    // run for later and sends nothing, so the run's score is not on it yet.
    const int mine = svc().difficulty.high_score;
    ASSERT_GT(mine, 0);
    ASSERT_TRUE(until([&] { return button->is_visible_in_tree(); }, 5.0));
    ASSERT_TRUE(click(button));
    ASSERT_TRUE(until([&] { return pop()->is_visible_in_tree() && !pop()->changing(); }, 3.0));
    EXPECT_EQ(pop()->page_label()->text(), "1");
    EXPECT_EQ(row(0), "1 P1 100000");
    EXPECT_EQ(row(9), "10 P10 99100");
    EXPECT_TRUE(pop()->left()->disabled());
    for (int p = 2; p <= 4; ++p) {
        ASSERT_TRUE(click(pop()->right()));
        EXPECT_EQ(pop()->page_label()->text(), std::to_string(p));
    }
    EXPECT_EQ(row(6), "37 P37 96400");
    EXPECT_EQ(row(7), "  ");
    EXPECT_TRUE(pop()->right()->disabled());
    EXPECT_FALSE(pop()->left()->disabled());

    // Closing sends the best score up and takes the board down again: the run's score joins it.
    int downloads = 0;
    engine::ScopedConnection counted(svc().leaderboards.has_initialized.connect([&] { ++downloads; }));
    ASSERT_TRUE(click(pop()->close_button()));
    ASSERT_TRUE(until([&] { return downloads > 0 && !pop()->is_visible_in_tree(); }, 5.0));
    ASSERT_TRUE(click(button));
    ASSERT_TRUE(until([&] { return pop()->is_visible_in_tree() && !pop()->changing(); }, 3.0));
    EXPECT_EQ(pop()->page_label()->text(), "1") << "every opening starts at the first page";
    for (int p = 2; p <= 4; ++p) ASSERT_TRUE(click(pop()->right()));
    EXPECT_EQ(pop()->page_label()->text(), "4");
    EXPECT_EQ(row(6), "37 P37 96400");
    EXPECT_EQ(row(7), "38 Me " + std::to_string(mine));
    EXPECT_EQ(row(8), "  ");
    EXPECT_TRUE(pop()->right()->disabled());

    // A better best score goes up the same way (the store keeps the better one).
    svc().difficulty.high_score = 99950;
    downloads = 0;
    ASSERT_TRUE(click(pop()->close_button()));
    ASSERT_TRUE(until([&] { return downloads > 0 && !pop()->is_visible_in_tree(); }, 5.0));
    ASSERT_TRUE(click(button));
    ASSERT_TRUE(until([&] { return pop()->is_visible_in_tree() && !pop()->changing(); }, 3.0));
    EXPECT_EQ(pop()->page_label()->text(), "1") << "every opening starts at the first page";
    EXPECT_EQ(row(1), "2 Me 99950");
    EXPECT_EQ(row(2), "3 P2 99900");
    const LeaderboardItem* self = pop()->self_row();
    EXPECT_EQ(self->position_label()->text() + " " + self->name_label()->text() + " " + self->score_label()->text(),
              "2 Me 99950");
}

}  // namespace
}  // namespace game
