/*
 * Maps handles to objects through one shared table whose slots are reused from a free list. A
 * handle resolves only while its generation equals the slot's, so release and bump cut off older
 * handles just by advancing it.
 */
#include "engine/core/object_ref.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
    void* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free_list;
    std::size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

object_registry::StaleListener stale_listener = nullptr;

void tell_stale(std::uint32_t slot, std::uint32_t old_generation) {
    if (stale_listener) stale_listener(ObjectRef{slot, old_generation});
}

}  // namespace

bool ObjectRef::valid() const { return get() != nullptr; }

void* ObjectRef::get() const {
    auto& t = table();
    // A default handle fails here, as kNoSlot lies beyond the table.
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

namespace object_registry {

std::uint32_t acquire(void* object) {
    auto& t = table();
    ++t.live;
    if (!t.free_list.empty()) {
        std::uint32_t slot = t.free_list.back();
        t.free_list.pop_back();
        // The generation is kept: a slot released at 1 comes back at 2, so a handle holding 1
        // stays stale.
        t.slots[slot].object = object;
        return slot;
    }
    t.slots.push_back(Slot{object, 1});
    return static_cast<std::uint32_t>(t.slots.size() - 1);
}

void release(std::uint32_t slot) {
    auto& t = table();
    if (slot >= t.slots.size()) return;
    t.slots[slot].object = nullptr;
    const std::uint32_t old = t.slots[slot].generation++;
    t.free_list.push_back(slot);
    --t.live;
    tell_stale(slot, old);
}

std::uint32_t bump(std::uint32_t slot) {
    auto& t = table();
    if (slot >= t.slots.size()) return 0;
    const std::uint32_t old = t.slots[slot].generation++;
    tell_stale(slot, old);
    // Looked up again by index, because a listener that acquires a slot may have made the vector
    // reallocate.
    return t.slots[slot].generation;
}

std::uint32_t generation(std::uint32_t slot) {
    auto& t = table();
    return slot < t.slots.size() ? t.slots[slot].generation : 0;
}

std::size_t live_count() { return table().live; }

void set_stale_listener(StaleListener listener) { stale_listener = listener; }

}  // namespace object_registry
}  // namespace engine
