/*
 * The tests drive the dice model without a screen: they load a save section, write scores and
 * levels straight into the model, call its methods and compare the results. Loading and buying
 * refresh the values derived from the levels, but a level written by hand needs calculate() before
 * those values are read. Rolls take their random numbers from a seeded generator, and purchases go
 * through pressed(), which spends the score and emits signals. The wallet, roster, achievements
 * and saves of the shared services show the side effects.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/util/random.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/progression/global_tree.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace {

using game::Json;
using game::svc;
using game::WishPoolIncremental;
using Die = WishPoolIncremental::Die;

class Dice : public game::fakes::ServicesTest {
protected:
    // The base class has already built the tree and the services here, and the member d is bound
    // before this body runs.
    Dice() {
        // Gains fly their icons to the HUD from this holder.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
    }
    // Storing the section alone changes nothing in the model; the emitted signal makes it read the
    // section. An empty object therefore stands for a new game.
    void load(Json section) {
        svc().saves.s(WishPoolIncremental::SAVE_KEY, std::move(section));
        svc().saves.load_all_signal.emit();
    }
    WishPoolIncremental& d = svc().wish_pool_incremental;
};

TEST_F(Dice, AFreshGameHasOneWhiteDieAndNoUpgrades) {
    load(Json::object());
    EXPECT_EQ(d.dice_count, 1);
    EXPECT_EQ(d.rarity_diff, 0);
    EXPECT_DOUBLE_EQ(d.multiple_chance, 0.0);
    EXPECT_DOUBLE_EQ(d.roll_duration, 1.5);
    EXPECT_FALSE(d.auto_roll_dice());
    EXPECT_EQ(d.more_wish_pool_energy(), 0);
    engine::Random rng(7);
    // With one die of rarity 0 and multiplier 1 the total is the face itself, so it stays within 1
    // to 6 and the expression is the bare number.
    for (int i = 0; i < 200; ++i) {
        const auto roll = d.roll(rng);
        ASSERT_EQ(roll.dice.size(), 1u);
        EXPECT_EQ(roll.dice[0].rarity, 0);
        EXPECT_EQ(roll.dice[0].op, 0);  // one die: no operator
        EXPECT_GE(roll.total, 1);
        EXPECT_LE(roll.total, 6);
        EXPECT_EQ(roll.expression, std::to_string(roll.total));
    }
}

TEST_F(Dice, PricesGrowByTheirScalePerLevel) {
    struct Case {
        const char* key;
        int level;
        double price;
    };
    // Dice count costs ten times more per level: 10, then 1000 at level 2 and 1e5 at level 4.
    // Rarity grows by four, so level 3 costs 50 * 4^3 = 3200. The random reward still costs 1e9 at
    // level 7.
    const Case cases[] = {
        {"dice_count_level", 0, 10},         {"dice_count_level", 2, 1000},     {"dice_count_level", 4, 1e5},
        {"rarity_level", 0, 50},             {"rarity_level", 3, 50 * 64},      {"multiple_chance_level", 2, 1250},
        {"roll_duration_level", 1, 5000},    {"auto_roll_level", 0, 1000},      {"wish_pool_energy_level", 0, 1e5},
        {"random_rewards", 7, 1e9},          {"unlock_reseacher", 0, 1e10},
    };
    // level() gives a pointer into the model, so each case must put its level back to 0 before the
    // next one runs.
    for (const Case& c : cases) {
        *d.level(c.key) = c.level;
        EXPECT_DOUBLE_EQ(d.price(c.key), c.price) << c.key << " " << c.level;
        *d.level(c.key) = 0;
    }
}

TEST_F(Dice, RarityWeightsFollowTheTable) {
    // Rows are rarity levels 0 to 10, columns the five rarities. The first weight is 50 - 5 *
    // level, the second 5 * level, and the others start later, the third with 5 at level 3. The
    // weights are relative and need not add up to 100: level 3 gives 35 + 15 + 5 = 55.
    const int table[11][5] = {
        {50, 0, 0, 0, 0},     {45, 5, 0, 0, 0},     {40, 10, 0, 0, 0},    {35, 15, 5, 0, 0},
        {30, 20, 10, 0, 0},   {25, 25, 15, 0, 0},   {20, 30, 20, 5, 0},   {15, 35, 25, 10, 0},
        {10, 40, 30, 15, 0},  {5, 45, 35, 20, 5},   {0, 50, 40, 25, 10},
    };
    for (int level = 0; level <= 10; ++level) {
        // The level is written past pressed() and loading, so calculate() has to rebuild the
        // weights. A stored weight below zero counts as zero in the comparison.
        d.rarity_level = level;
        d.calculate();
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(std::max(d.random_weights[row].weight, 0), table[level][row]) << level << " " << row;
    }
}

TEST_F(Dice, TheTotalTakesProductsBeforeSums) {
    // Faces 3, 4, 5 with multipliers 1, 2, 1, joined by + and *.
    const std::vector<Die> dice = {{3, 0, 1, '+'}, {4, 1, 2, '*'}, {5, 0, 1, 0}};
    // A die holds face, rarity, multiplier and the operator that follows it. The second die shows
    // 4 * 2 = 8, and the product binds first: 3 + 8 * 5 = 43, not 55.
    EXPECT_EQ(WishPoolIncremental::expression(dice), "3+8*5");
    EXPECT_EQ(WishPoolIncremental::total(dice), 43);
    // Two products around one sum: 2 * 3 + 4 * 5 = 26.
    EXPECT_EQ(WishPoolIncremental::total({{2, 0, 1, '*'}, {3, 0, 1, '+'}, {4, 0, 1, '*'}, {5, 0, 1, 0}}), 26);
    // The largest roll: six dice of 6 x 20, all multiplied.
    const std::vector<Die> top(6, Die{6, 4, 20, '*'});
    // The last die must carry no operator, so the copy clears it. The result is 120^6, far beyond
    // 32 bits, which is why totals need a 64-bit type.
    std::vector<Die> last = top;
    last.back().op = 0;
    EXPECT_EQ(WishPoolIncremental::total(last), 2985984000000LL);
}

TEST_F(Dice, PurchasesNeedTheScoreAndStopAtTheMaximum) {
    int refreshed = 0, energy = 0;
    d.refresh_all.connect([&] { ++refreshed; });
    svc().signals.more_wish_energy_changed_signal.connect([&] { ++energy; });
    // One point below the first price of 10: the press is refused, spends nothing and emits no
    // refresh, so the count below is 1 after the real purchase.
    d.score = 9;
    EXPECT_TRUE(d.upgrade_button_disabled("dice_count_level"));
    EXPECT_FALSE(d.pressed("dice_count_level"));
    d.score = 10;
    EXPECT_FALSE(d.upgrade_button_disabled("dice_count_level"));
    ASSERT_TRUE(d.pressed("dice_count_level"));
    EXPECT_EQ(d.score, 0.0);
    EXPECT_EQ(d.dice_count, 2);
    EXPECT_EQ(refreshed, 1);

    d.auto_roll_level = 1;
    d.score = 1e6;
    EXPECT_TRUE(d.maxed("auto_roll_level"));
    EXPECT_TRUE(d.upgrade_button_disabled("auto_roll_level"));
    EXPECT_FALSE(d.pressed("auto_roll_level"));  // a stale button at the top does nothing
    EXPECT_EQ(d.score, 1e6);
    EXPECT_EQ(d.upgrade_label_detail("auto_roll_level").substr(0, 5), "MAXED");

    // The first level costs 1e5 of the 1e6 left and adds 5 wishes. Only this purchase emits the
    // energy signal; the dice count bought earlier did not.
    ASSERT_TRUE(d.pressed("wish_pool_energy_level"));
    EXPECT_EQ(d.more_wish_pool_energy(), 5);
    EXPECT_EQ(energy, 1);
    EXPECT_FALSE(d.pressed("no_such_upgrade"));
    // The unknown key logs the single warning of the whole test, so presses refused for score or
    // maximum stay silent. The two refreshes match the two successful purchases.
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(Dice, TheResearcherIsBoughtOnceOrFoundInTheRoster) {
    d.score = 1e10;
    ASSERT_TRUE(d.pressed("unlock_reseacher"));
    EXPECT_TRUE(svc().heroes.has_researcher());
    EXPECT_TRUE(d.maxed("unlock_reseacher"));

    // Everything is saved first, then the dice section is replaced by an empty one. The level can
    // thus come back only from the roster, not from the dice save.
    svc().saves.save_all_signal.emit();
    load(Json::object());
    EXPECT_EQ(d.unlock_reseacher, 1);  // the roster already holds the hero
}

TEST_F(Dice, RandomRewardsNeverGiveMaterialsWithoutRelicResearch) {
    // The fixed seed makes the draws from the global generator repeatable.
    engine::global_random().set_seed(3);
    int currencies = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto key = d.draw_extra_reward();
        EXPECT_NE(key, "materials");
        currencies += key != "materials";
    }
    EXPECT_EQ(currencies, 2000);
    // The row supplies the research's value and the level switches it on. The loop then stops at
    // the first materials draw.
    svc().global_tree.set_row("relics", {0.0, 1.0, false});
    svc().global_tree.set_level("relics", 1);
    bool materials = false;
    for (int i = 0; i < 2000 && !materials; ++i) materials = d.draw_extra_reward() == "materials";
    EXPECT_TRUE(materials);

    // Each purchase pays one reward and costs 1e9, however many were bought.
    d.score = 3e9;
    // Relic research goes back to level 0 so the three rewards cannot be materials, which the
    // wallet sum below leaves out.
    svc().global_tree.set_level("relics", 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.pressed("random_rewards"));
    EXPECT_EQ(d.score, 0.0);
    game::Currencies& w = svc().currencies;
    EXPECT_GT(w.gold() + w.paper() + w.hero_coin() + w.ruby(), 0.0);
}

TEST_F(Dice, HighestKeepsTheBestRollAndGrantsTheDiceAchievements) {
    // The lower second roll must not replace 5e8. Both achievements unlock at exactly their
    // threshold, 1e9 and 1e10.
    d.add_highest(5e8);
    d.add_highest(20);
    EXPECT_EQ(d.highest, 5e8);
    EXPECT_FALSE(svc().achievements.unlocked("DICE_1B"));
    d.add_highest(1e9);
    EXPECT_TRUE(svc().achievements.unlocked("DICE_1B"));
    EXPECT_FALSE(svc().achievements.unlocked("DICE_10B"));
    d.add_highest(1e10);
    EXPECT_TRUE(svc().achievements.unlocked("DICE_10B"));
}

TEST_F(Dice, LoadingClampsLevelsAndRoundTrips) {
    // Two levels lie outside their range: 9 is cut to 5 and -2 raised to 0, each with one warning.
    // Five dice levels plus the first die give six dice.
    load({{"dice_count_level", 9.0}, {"rarity_level", -2.0}, {"score", 77.5}, {"highest", 300.0}, {"found", true}});
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(d.dice_count_level, 5);
    EXPECT_EQ(d.dice_count, 6);
    EXPECT_EQ(d.rarity_level, 0);
    EXPECT_TRUE(d.found);
    svc().saves.save_all_signal.emit();
    const Json saved = svc().saves.l(WishPoolIncremental::SAVE_KEY);
    EXPECT_EQ(saved.size(), 10u);
    // The section keeps the order in which the model writes it; sorted by name, dice_count_level
    // would come before this key.
    EXPECT_EQ(saved.begin().key(), "multiple_chance_level");
    EXPECT_EQ(saved["dice_count_level"], 5);
    EXPECT_EQ(saved["score"], 77.5);
    // Loading a section the model wrote itself and saving again must give the same section, so the
    // clamped values are stable.
    load(saved);
    svc().saves.save_all_signal.emit();
    EXPECT_EQ(svc().saves.l(WishPoolIncremental::SAVE_KEY), saved);
}

}  // namespace
