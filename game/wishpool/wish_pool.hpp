#pragma once
#include "engine/scene/node2d.hpp"

namespace game {

// The town's wish pool, which pays a few wish rewards a day.
class WishPool : public engine::Node2D {
public:
    WishPool();

    int clicks = 0;
    int rewards = 0;

    // A new day: today's clicks and rewards start again from nothing.
    void reset();
};

}  // namespace game
