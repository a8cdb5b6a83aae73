#pragma once
#include <string>

#include "engine/scene/node2d.hpp"
#include "game/core/recyclable.hpp"

namespace game {

// Base of pooled nodes that return themselves (bullets): whoever takes one from a pool for later
// self-return sets recycle_key and can_recycle.
class SelfRecycle : public engine::Node2D, public Recyclable {
public:
    bool can_recycle = false;
    std::string recycle_key = "key";

    // The reset hook the pool calls when the node comes back.
    void recycle() override {}
    // Back to its pool when it came from one, else freed at the end of the frame.
    virtual void recycle_self();
};

}  // namespace game
