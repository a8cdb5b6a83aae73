/*
 * The tests click a wish pool placed in the scene tree and record its messages and easter-egg
 * signals. Clicks fill a cycle that ends in a reward, and rewards count against a daily maximum
 * raised by research and by the dice game's energy upgrade. Once the maximum is reached, quick
 * clicks are counted separately and open the dice game. Tests set research, battle state and
 * counters directly, then check the counts, the wallet and the saved section.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"

#include <string>
#include <vector>

#include "engine/scene/cpu_particles_2d.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/progression/global_tree.hpp"
#include "game/wishpool/wish_pool.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace {

using game::Json;
using game::svc;
using game::WishPool;

class WishPoolTest : public game::fakes::ServicesTest {
protected:
    // The tree owns the pool; the pointer is only borrowed. The message key arrives as a view and
    // is copied into a string, so the list does not depend on the sender's memory.
    WishPoolTest() {
        // Gains fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        pool = tree.root()->make_child<WishPool>();
        pool->message_shown.connect([this](std::string_view key) { messages.emplace_back(key); });
        svc().signals.show_easter_egg_signal.connect([this] { ++easter_eggs; });
    }
    // The row gives the research its value and the level activates it; a test needs both for an
    // effect.
    void research(const std::string& key, double value = 1.0) {
        svc().global_tree.set_row(key, {0.0, value, false});
        svc().global_tree.set_level(key, 1);
    }
    void click(int n) {
        for (int i = 0; i < n; ++i) pool->on_click();
    }
    double wallet_total() const {
        const game::Currencies& w = svc().currencies;
        return w.gold() + w.paper() + w.hero_coin() + w.ruby();
    }

    WishPool* pool = nullptr;
    std::vector<std::string> messages;
    int easter_eggs = 0;
};

TEST_F(WishPoolTest, EveryThirdClickShowsTheNextMessageAndTheEighteenthPays) {
    // Clicks 3, 6, 9, 12 and 15 give the five messages. The eighteenth gives the sixth, pays and
    // sets the click count back to 0.
    click(17);
    EXPECT_EQ(messages, (std::vector<std::string>{"WISH_POOL_1", "WISH_POOL_2", "WISH_POOL_3", "WISH_POOL_0",
                                                  "WISH_POOL_4"}));
    EXPECT_EQ(pool->reward_count(), 0);
    EXPECT_EQ(wallet_total(), 0.0);
    click(1);
    EXPECT_EQ(messages.back(), "WISH_POOL_5");
    EXPECT_EQ(pool->reward_count(), 1);
    EXPECT_EQ(pool->clicked, 0);
    EXPECT_GT(wallet_total(), 0.0);
}

TEST_F(WishPoolTest, TheResearchShortensTheCycle) {
    struct Case {
        bool fast, super_fast;
        int clicks;
    };
    // Without research a cycle takes 18 clicks; these cases shorten it to 6, 3 and 1. A research
    // that is off keeps level 1 but has value 0, so the value decides.
    for (const Case c : {Case{true, false, 6}, Case{false, true, 3}, Case{true, true, 1}}) {
        svc().global_tree.set_row("fast_wish", {0.0, c.fast ? 1.0 : 0.0, false});
        svc().global_tree.set_row("super_fast_wish", {0.0, c.super_fast ? 1.0 : 0.0, false});
        svc().global_tree.set_level("fast_wish", 1);
        svc().global_tree.set_level("super_fast_wish", 1);
        // Clears the reward and click counts of the previous case. The messages are kept, so only
        // the last one is checked.
        pool->reset();
        click(c.clicks - 1);
        EXPECT_EQ(pool->reward_count(), 0) << c.clicks;
        click(1);
        EXPECT_EQ(pool->reward_count(), 1) << c.clicks;
        if (c.super_fast) {
            EXPECT_EQ(messages.back(), "WISH_POOL_5");
        }
    }
}

TEST_F(WishPoolTest, TheDailyMaximumAddsTheResearchAndTheDiceUpgrade) {
    EXPECT_EQ(pool->daily_max(), 10);
    research("more_wish_energy", 2.0);
    EXPECT_EQ(pool->daily_max(), 12);
    // All 12 of the base 10 plus 2 are used, which hides the shine. The upgrade adds 5, and 17 -
    // 12 = 5 remaining rewards become the particle amount.
    pool->set_reward_count(12);
    EXPECT_TRUE(pool->out_of_energy());
    EXPECT_FALSE(pool->shine()->is_visible());
    // Buying the dice game's energy brings the shine back with the rewards left.
    game::WishPoolIncremental& dice = svc().wish_pool_incremental;
    dice.score = 1e5;
    ASSERT_TRUE(dice.pressed("wish_pool_energy_level"));
    EXPECT_EQ(pool->daily_max(), 17);
    EXPECT_FALSE(pool->out_of_energy());
    EXPECT_TRUE(pool->shine()->is_visible());
    EXPECT_EQ(pool->shine()->amount(), 5);
}

TEST_F(WishPoolTest, TenQuickClicksOnTheEmptyPoolOpenTheDiceGame) {
    pool->set_reward_count(10);
    // Nine clicks stay one short of ten. Waiting past the limit drops them, otherwise the next
    // nine would reach ten and open the game too early.
    click(9);
    tree.run_for(WishPool::OUT_OF_ENERGY_WAIT + 0.1);  // a pause: the count starts again
    EXPECT_EQ(pool->out_of_energy_clicked, 0);
    click(9);
    EXPECT_EQ(easter_eggs, 0);
    click(1);
    EXPECT_EQ(easter_eggs, 1);
    EXPECT_EQ(pool->out_of_energy_clicked, 0);
    EXPECT_EQ(messages.back(), "WISH_POOL_6");

    // Once the game has been found, a single click on the empty pool opens it.
    svc().wish_pool_incremental.found = true;
    click(1);
    EXPECT_EQ(easter_eggs, 2);
}

TEST_F(WishPoolTest, NothingHappensInBattle) {
    // The battle check is tried on an empty pool and then on a full one, where 18 clicks would
    // otherwise complete a cycle.
    pool->set_reward_count(10);
    svc().global.in_battle = true;
    click(20);
    EXPECT_EQ(pool->out_of_energy_clicked, 0);
    EXPECT_TRUE(messages.empty());
    pool->set_reward_count(0);
    click(18);
    EXPECT_EQ(pool->clicked, 0);
}

TEST_F(WishPoolTest, AllOnOnePaysTheRestOfTheDaySpacedApart) {
    research("all_in_one");
    research("super_fast_wish");
    // Three clicks finish the shortened cycle. All ten rewards are counted at once, but only the
    // first is paid immediately and nine wait, so the daily limit holds before the payouts are
    // done.
    click(3);
    EXPECT_EQ(pool->reward_count(), 10);
    EXPECT_TRUE(pool->out_of_energy());
    EXPECT_EQ(pool->pending_rewards(), 9);
    tree.run_for(0.2);
    EXPECT_LT(pool->pending_rewards(), 9);
    EXPECT_GT(pool->pending_rewards(), 0);
    tree.run_for(1.0);
    EXPECT_EQ(pool->pending_rewards(), 0);
}

TEST_F(WishPoolTest, TheCountersAreSavedAndTheDayResetsThem) {
    click(4);
    svc().saves.save_all_signal.emit();
    EXPECT_EQ(svc().saves.l(WishPool::SAVE_KEY), (Json{{"reward_count", 0}, {"clicked", 4}}));
    // The numbers are stored as doubles and must load as whole counts.
    svc().saves.s(WishPool::SAVE_KEY, {{"reward_count", 3.0}, {"clicked", 2.0}});
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(pool->reward_count(), 3);
    EXPECT_EQ(pool->clicked, 2);
    pool->reset();
    EXPECT_EQ(pool->reward_count(), 0);
    EXPECT_EQ(pool->clicked, 0);
}

}  // namespace
