#include "game/core/free_later.hpp"

#include "engine/core/message_queue.hpp"

namespace game {

void free_later(std::unique_ptr<engine::Node> node) {
    if (!node) return;
    std::shared_ptr<engine::Node> held(std::move(node));
    engine::call_deferred([held] {});  // the last copy of the call ends it
}

}  // namespace game
