#pragma once
#include <string>
#include <vector>

#include "game/ui/pop.hpp"

namespace game {

class BadgeItem;

// Every badge in the table's order, with its level and what it gives.
class BadgesPop : public Pop {
public:
    explicit BadgesPop(std::string name = "BadgesPop");

    void pop() override;
    // Fills every item from the badge levels as they stand.
    void init_items();

    const std::vector<BadgeItem*>& items() const { return items_; }

private:
    std::vector<BadgeItem*> items_;
};

}  // namespace game
