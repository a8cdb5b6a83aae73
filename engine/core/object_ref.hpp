#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// A stable handle to an engine object: a slot in a table plus the generation the slot had when
// the handle was taken. Freeing or recycling the object advances the generation, so every handle
// taken before reads as stale instead of pointing at freed or reused memory.
struct ObjectRef {
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;

    bool valid() const;
    void* get() const;  // the object, or nullptr when stale
    explicit operator bool() const { return valid(); }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

// The slot table behind ObjectRef. Main thread only, like the rest of the engine.
namespace object_registry {
std::uint32_t acquire(void* object);      // a fresh slot for a new object
void release(std::uint32_t slot);         // the object is gone; handles go stale
std::uint32_t bump(std::uint32_t slot);   // same object, new life (pool recycling)
std::uint32_t generation(std::uint32_t slot);
std::size_t live_count();
// Told of every handle that has just gone stale (its object freed or recycled), so services that
// bind work to an object (coroutines) can end that work at once. One listener; nullptr removes it.
using StaleListener = void (*)(ObjectRef stale);
void set_stale_listener(StaleListener listener);
}  // namespace object_registry

}  // namespace engine
