#pragma once
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/scene/y_sort_node.hpp"

namespace game {

class Hero;

// Holds the heroes of a run, drawn by their height on screen, and keeps the heroes who fight on
// the field from standing on one another: each frame every pair closer than MOVE_GAP is pushed
// apart, the harder the closer they are.
class HeroSpots : public engine::YSortNode {
public:
    static constexpr float MOVE_GAP = 80.0f;
    static constexpr float MOVE = 5.0f;  // pixels per second at zero distance

    HeroSpots();

    // Adds a hero; one that fights on the field joins the pushing.
    void add_hero(std::unique_ptr<Hero> hero);
    const std::vector<engine::Weak<Hero>>& battle_field_heroes() const { return battle_field_heroes_; }
    // Forgets the field heroes and stops the pushing (the heroes are removed by the castle).
    void clear();

protected:
    void process(double delta) override;

private:
    std::vector<engine::Weak<Hero>> battle_field_heroes_;
};

}  // namespace game
