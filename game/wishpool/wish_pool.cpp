#include "game/wishpool/wish_pool.hpp"

namespace game {

WishPool::WishPool() : engine::Node2D("WishPool") {}

void WishPool::reset() {
    clicks = 0;
    rewards = 0;
}

}  // namespace game
