/*
 * Runs deferred calls in rounds, each on a batch swapped out first, so a call that queues another
 * cannot disturb the running loop.
 */
#include "engine/core/message_queue.hpp"

namespace engine {

std::size_t MessageQueue::flush(std::size_t max_rounds) {
    std::size_t ran = 0;
    for (std::size_t round = 0; round < max_rounds && !calls_.empty(); ++round) {
        std::vector<std::function<void()>> batch;
        batch.swap(calls_);
        for (auto& call : batch) {
            call();
            ++ran;
        }
    }
    return ran;
}

MessageQueue& message_queue() {
    static MessageQueue queue;
    return queue;
}

}  // namespace engine
