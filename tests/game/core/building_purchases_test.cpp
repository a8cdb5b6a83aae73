#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/building_shop.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

// A few buildings with fixed prices per level and a wallet, recording what was bought.
struct ShopFixture {
    struct Row {
        std::string key;
        std::vector<double> prices;  // price of level 1, 2, ...
        bool statue = false;
        bool locked = false;
    };
    std::vector<Row> rows;
    std::map<std::string, int> levels;
    double gold = 0.0;
    bool refuse_payments = false;
    std::vector<std::string> bought;

    const Row& row(std::string_view key) const {
        for (const Row& r : rows)
            if (r.key == key) return r;
        throw std::logic_error("no row");
    }

    BuildingShop shop() {
        BuildingShop s;
        s.keys = [this] {
            std::vector<std::string> out;
            for (const Row& r : rows) out.push_back(r.key);
            return out;
        };
        s.unlocked = [this](std::string_view k) { return !row(k).locked; };
        s.maxed = [this](std::string_view k) {
            return levels[std::string(k)] >= static_cast<int>(row(k).prices.size());
        };
        s.is_statue = [this](std::string_view k) { return row(k).statue; };
        s.level = [this](std::string_view k) { return levels[std::string(k)]; };
        s.cost = [this](std::string_view k, int level) {
            const auto& p = row(k).prices;
            return level >= 1 && level <= static_cast<int>(p.size()) ? p[static_cast<std::size_t>(level - 1)] : 1e300;
        };
        s.level_up = [this](std::string_view k) {
            ++levels[std::string(k)];
            bought.emplace_back(k);
        };
        s.gold = [this] { return gold; };
        s.pay = [this](double price) {
            if (refuse_payments || price > gold) return false;
            gold -= price;
            return true;
        };
        return s;
    }
};

class BuildingPurchaseTest : public fakes::ServicesTest {
protected:
    Global& hub = svc().global;
    ShopFixture fx;

    void use_fixture() { hub.set_building_shop(fx.shop()); }
    // Frames until the Upgrade All is over, and the purchases made in each.
    std::vector<std::size_t> run_upgrade_all() {
        hub.level_up_buildings();
        std::vector<std::size_t> per_frame;
        std::size_t before = 0;
        for (int f = 0; f < 1000 && hub.updating_buildings; ++f) {
            per_frame.push_back(fx.bought.size() - before);
            before = fx.bought.size();
            tree.step(1.0 / 60.0);
        }
        EXPECT_FALSE(hub.updating_buildings);
        return per_frame;
    }
};

TEST_F(BuildingPurchaseTest, OneLevelPaysAndAlwaysPlaysBothSounds) {
    fx.rows = {{"House", {100, 200}}};
    fx.gold = 99;
    use_fixture();
    hub.level_up_building("House");  // one short: nothing bought
    EXPECT_EQ(svc().sound_player.waiting_sfx(), 2u);
    EXPECT_TRUE(fx.bought.empty());
    EXPECT_DOUBLE_EQ(fx.gold, 99);
    end_frame();
    fx.gold = 100;
    hub.level_up_building("House");
    EXPECT_EQ(svc().sound_player.waiting_sfx(), 2u);
    EXPECT_EQ(fx.bought, std::vector<std::string>{"House"});
    EXPECT_DOUBLE_EQ(fx.gold, 0.0);
}

TEST_F(BuildingPurchaseTest, OneLevelThroughTheBuildingServiceAndTheWallet) {
    Currencies& wallet = svc().currencies;
    BuildingBoosts& b = svc().building_boosts;
    const int level = b.level("Castle");
    const double price = BuildingBoosts::cost("Castle", level + 1);
    wallet.modify_as_test("gold", price + 5 - wallet.gold());
    hub.level_up_building("Castle");
    EXPECT_EQ(b.level("Castle"), level + 1);
    EXPECT_DOUBLE_EQ(wallet.gold(), 5.0);
    (void)log.warnings();  // the wallet's icons have no HUD here
}

TEST_F(BuildingPurchaseTest, MaxedLockedOrUnknownBuildingsAreRefused) {
    fx.rows = {{"Full", {10}}, {"Locked", {10}, false, true}};
    fx.levels["Full"] = 1;
    fx.gold = 1000;
    use_fixture();
    hub.level_up_building("Full");
    hub.level_up_building("Locked");
    EXPECT_TRUE(fx.bought.empty());
    EXPECT_DOUBLE_EQ(fx.gold, 1000);
    hub.level_up_building("Nowhere");
    EXPECT_TRUE(fx.bought.empty());
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(BuildingPurchaseTest, StatuesWaitForTheWeightedPassUnlessGoldIsAHundredTimesTheirPrice) {
    struct Case {
        double gold;
        std::vector<std::string> weighted;  // bought before the first pass's last frame
        std::vector<std::string> all;
    };
    // The statue costs 100000; the house 150000 then 200000. Cheapest first alone would buy the
    // statue first.
    const std::vector<Case> cases = {
        // After both houses 110000 are left: the statue ranks at 1e7, so the plain pass buys it.
        {460000, {"House", "House"}, {"House", "House", "Statue"}},
        // 10.1 million left: enough for its ranking cost, bought in the weighted pass.
        {10450000, {"House", "House", "Statue"}, {"House", "House", "Statue"}},
    };
    for (const Case& c : cases) {
        fx = {};
        fx.rows = {{"Statue", {100000}, true}, {"House", {150000, 200000}}};
        fx.gold = c.gold;
        use_fixture();
        hub.level_up_buildings();  // the weighted pass runs until its last frame
        EXPECT_EQ(fx.bought, c.weighted) << "gold " << c.gold;
        for (int f = 0; f < 10 && hub.updating_buildings; ++f) tree.step(1.0 / 60.0);
        EXPECT_EQ(fx.bought, c.all) << "gold " << c.gold;
        EXPECT_DOUBLE_EQ(fx.gold, c.gold - 450000);  // the statue's plain price, either way
    }
}

TEST_F(BuildingPurchaseTest, EqualPricesGoToTheEarlierRowAndGoldIsReadAtEveryStep) {
    fx.rows = {{"A", {10, 10}}, {"B", {10}}, {"C", {5, 100}}};
    fx.gold = 35;
    use_fixture();
    hub.level_up_buildings();
    // C is cheapest; then A and B tie at 10 and A, listed first, wins both of its levels.
    EXPECT_EQ(fx.bought, (std::vector<std::string>{"C", "A", "A", "B"}));
    // Gold gained while the pass waits its last frame counts at the next step of the next pass.
    fx.gold += 100;
    for (int f = 0; f < 5 && hub.updating_buildings; ++f) tree.step(1.0 / 60.0);
    EXPECT_EQ(fx.bought.back(), "C");
    EXPECT_DOUBLE_EQ(fx.gold, 0.0);
}

TEST_F(BuildingPurchaseTest, TwentyFiveLevelsTakeBatchesOfTenThenTheFinalFrames) {
    fx.rows = {{"Cheap", std::vector<double>(25, 1.0)}};
    fx.gold = 1000;
    use_fixture();
    const std::vector<std::size_t> per_frame = run_upgrade_all();
    // 10, 10, 5, then the weighted pass's last frame and the plain pass's (nothing to buy).
    EXPECT_EQ(per_frame, (std::vector<std::size_t>{10, 10, 5, 0}));
    EXPECT_EQ(hub.upgrade_purchases(), 25);
}

TEST_F(BuildingPurchaseTest, ASecondPressWhileRunningDoesNothing) {
    fx.rows = {{"Cheap", std::vector<double>(25, 1.0)}};
    fx.gold = 1000;
    use_fixture();
    hub.level_up_buildings();
    ASSERT_TRUE(hub.updating_buildings);
    end_frame();
    hub.level_up_buildings();
    EXPECT_EQ(svc().sound_player.waiting_sfx(), 0u);  // not even the sounds
    for (int f = 0; f < 10 && hub.updating_buildings; ++f) tree.step(1.0 / 60.0);
    EXPECT_EQ(fx.bought.size(), 25u);
    EXPECT_EQ(hub.upgrade_purchases(), 25);  // a restarted run would have counted from 0
}

TEST_F(BuildingPurchaseTest, ARefusedPaymentEndsThePassInsteadOfLoopingForEver) {
    fx.rows = {{"A", {10, 10}}};
    fx.gold = 100;
    fx.refuse_payments = true;
    use_fixture();
    const std::vector<std::size_t> per_frame = run_upgrade_all();
    EXPECT_TRUE(fx.bought.empty());
    EXPECT_LE(per_frame.size(), 3u);
}

TEST_F(BuildingPurchaseTest, UpgradeAllWithTooLittleGoldBuysNothingButPlaysItsSoundsOnce) {
    svc().currencies.modify_as_test("gold", -svc().currencies.gold());
    const auto levels = svc().building_boosts.levels();
    svc().global.level_up_buildings();
    EXPECT_EQ(svc().sound_player.waiting_sfx(), 2u);
    for (int f = 0; f < 5 && hub.updating_buildings; ++f) tree.step(1.0 / 60.0);
    EXPECT_FALSE(hub.updating_buildings);
    EXPECT_EQ(svc().building_boosts.levels(), levels);
}

}  // namespace
}  // namespace game
