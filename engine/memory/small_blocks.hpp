#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Recycles the small heap blocks of hot, short-lived engine objects: coroutine frames, tweens
// and their steps, signal slots, shapes. A freed block goes onto a free list of its size class
// (16-byte steps up to 1 KiB) and the next request of that class takes it back, so play that has
// warmed up stops asking the system allocator: a wave of monsters that starts its timers, bar
// tweens and signals costs no heap allocation once the first wave has filled the lists.
//
// Lists are per thread and only grow to the largest number of blocks of a class alive at once;
// blocks are never handed back to the system. Larger requests go straight to it.
//
// Sanitizer builds use the system allocator for every block, so that AddressSanitizer still sees
// each use after free and each leak.
namespace small_blocks {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargest = 1024;

void* allocate(std::size_t bytes);
void deallocate(void* block, std::size_t bytes) noexcept;

// Blocks of this thread's lists not in use (for tests and benchmarks).
std::size_t idle_blocks();
// Blocks this thread has taken from the system for its lists.
std::size_t made_blocks();

}  // namespace small_blocks

// A standard allocator over the recycled blocks, for containers and allocate_shared.
template <class T>
class SmallAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= small_blocks::kGranule, "over-aligned types need the system allocator");

    SmallAllocator() noexcept = default;
    template <class U>
    SmallAllocator(const SmallAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) { return static_cast<T*>(small_blocks::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { small_blocks::deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SmallAllocator<U>&) const noexcept {
        return true;
    }
};

// Gives a class (and its subclasses, whose sizes the deleting destructor passes on) recycled
// blocks for new and delete.
struct SmallBlockNew {
    static void* operator new(std::size_t bytes) { return small_blocks::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { small_blocks::deallocate(block, bytes); }
};

}  // namespace engine
