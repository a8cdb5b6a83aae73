#pragma once
#include <functional>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/vec2.hpp"

namespace game {

class Clickable;

// Keeps the clickables under the pointer, sorted by ascending sort_priority, so that only the
// topmost takes a press, and hands the world's pointer events to them.
class Clickables {
public:
    // The hover list, last entry topmost. Freed entries stay until back() meets them.
    const std::vector<engine::Weak<Clickable>>& current() const { return current_; }

    // Adds (once) and sorts again; a missing node counts as priority -1. Equal priorities keep
    // the order they came in.
    void append(Clickable* node);
    void erase(const Clickable* node);
    // The topmost clickable still alive and in the tree; entries at the end that are not are
    // dropped. None for an empty list.
    Clickable* back();

    // Every clickable in a tree registers itself, so hover can be found from the pointer.
    void add_known(Clickable* node);
    void remove_known(const Clickable* node);

    // View (design pixels) to world; identity until the game's camera sets it.
    std::function<engine::Vec2(engine::Vec2)> view_to_world;

    // A pointer event that the interface did not take. Updates the hover list, then gives the
    // event to every pressed clickable and, for a left button, to the topmost one under it.
    void input(const engine::InputEvent& event);

private:
    void update_hover(engine::Vec2 world);
    bool hovered(const Clickable* node) const;
    void sort();

    std::vector<engine::Weak<Clickable>> current_;
    std::vector<engine::Weak<Clickable>> known_;
};

}  // namespace game
