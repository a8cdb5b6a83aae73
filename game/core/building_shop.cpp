/*
 * Binds the shop's function slots to the running building service and wallet, and checks that a
 * shop has them all filled.
 */
#include "game/core/building_shop.hpp"

#include "game/core/currencies.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"

namespace game {

BuildingShop BuildingShop::from_services() {
    BuildingShop shop;
    // The lambdas capture nothing and look the services up at each call, so the shop holds no
    // state of its own and always shows current levels and gold.
    shop.keys = [] {
        std::vector<std::string> out;
        for (const BuildingBoosts::Building& b : BuildingBoosts::BUILDINGS()) out.emplace_back(b.key);
        return out;
    };
    shop.unlocked = [](std::string_view key) { return svc().building_boosts.unlocked(key); };
    shop.maxed = [](std::string_view key) { return svc().building_boosts.maxed(key); };
    shop.is_statue = [](std::string_view key) { return BuildingBoosts::is_statue(key); };
    shop.level = [](std::string_view key) { return svc().building_boosts.level(key); };
    shop.cost = [](std::string_view key, int level) { return BuildingBoosts::cost(key, level); };
    shop.level_up = [](std::string_view key) { svc().building_boosts.level_up_building(key); };
    shop.gold = [] { return svc().currencies.gold(); };
    // The wallet takes a signed change, so the price is negated: a price of 50 is passed as -50.
    shop.pay = [](double price) { return svc().currencies.cost("gold", -price); };
    return shop;
}

// An empty std::function throws when called, so a shop assembled by hand needs all nine slots set
// before use.
bool BuildingShop::complete() const {
    return keys && unlocked && maxed && is_statue && level && cost && level_up && gold && pay;
}

}  // namespace game
