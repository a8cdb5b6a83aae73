#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the hub's building purchases need of the building service and the wallet. The hub uses
// the running services unless a test hands it a shop of its own.
struct BuildingShop {
    std::function<std::vector<std::string>()> keys;  // in the building table's order
    std::function<bool(std::string_view)> unlocked;
    std::function<bool(std::string_view)> maxed;
    std::function<bool(std::string_view)> is_statue;
    std::function<int(std::string_view)> level;
    // The gold price of reaching a level.
    std::function<double(std::string_view, int)> cost;
    std::function<void(std::string_view)> level_up;
    std::function<double()> gold;
    // Takes the price; false when the wallet refuses.
    std::function<bool(double)> pay;

    // The shop of the running building service and wallet.
    static BuildingShop from_services();
    bool complete() const;
};

}  // namespace game
