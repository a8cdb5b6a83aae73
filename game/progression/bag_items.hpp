#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/grid_container.hpp"
#include "game/progression/relics.hpp"

namespace game {

class BagItem;

// A grid of relic or material tiles in the store's order; tiles are reused between fillings.
class BagItems : public engine::GridContainer {
public:
    explicit BagItems(std::string name = "BagItems");

    Relics::TYPE type = Relics::TYPE::RELIC;
    std::map<std::string, int, std::less<>> items;
    bool show_charge = false;
    // The keys of the visible tiles, in grid order.
    std::vector<std::string> showing_keys;

    void init(Relics::TYPE t, const std::map<std::string, int, std::less<>>& dict, bool hide_zero = false, int column = 8,
              bool show_c = false);
    // Outlines exactly the tiles of these keys.
    void select(const std::vector<std::string>& keys);
    void craft(std::string_view key);
    BagItem* tile(std::string_view key) const;
    std::vector<BagItem*> tiles() const;

    engine::Signal<Relics::TYPE, std::string, bool> item_clicked;
};

}  // namespace game
