/*
 * Lets can_recycle alone choose between the pool and queue_free; recycle_key matters only for the
 * pool.
 */
#include "game/core/self_recycle.hpp"

#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {

void SelfRecycle::recycle_self() {
    if (can_recycle) svc().pool.recycle(recycle_key, this);
    else queue_free();
}

}  // namespace game
