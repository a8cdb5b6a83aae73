#pragma once
#include <string>

#include "game/ui/pop.hpp"

namespace game {

class BagItems;

// The bag, opened during a battle: the materials and the crafted relics, read only; a click
// tells about the item.
class BagPop : public Pop {
public:
    static constexpr int COLUMNS = 9;

    explicit BagPop(std::string name = "BagPop");

    void pop() override;
    BagItems* material_grid() const { return materials_; }
    BagItems* relic_grid() const { return relics_; }

private:
    BagItems* materials_ = nullptr;
    BagItems* relics_ = nullptr;
};

}  // namespace game
