#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Calls put off to the end of the current frame (deferred signal connections, work that must
// not run inside a physics report). Calls queued while flushing run in the same flush, up to a
// bound that stops a call that keeps re-queuing itself from hanging the frame.
class MessageQueue {
public:
    void push(std::function<void()> call) { calls_.push_back(std::move(call)); }
    std::size_t flush(std::size_t max_rounds = 16);
    std::size_t size() const { return calls_.size(); }
    void clear() { calls_.clear(); }

private:
    std::vector<std::function<void()>> calls_;
};

MessageQueue& message_queue();
inline void call_deferred(std::function<void()> call) { message_queue().push(std::move(call)); }

}  // namespace engine
