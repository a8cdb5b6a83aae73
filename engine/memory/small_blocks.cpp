/*
 * Serves small allocations from per-thread free lists indexed by size class, and passes the rest
 * to operator new and delete.
 */
#include "engine/memory/small_blocks.hpp"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define TOLVANE_SYSTEM_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse it on the #elif
// line.
#define TOLVANE_SYSTEM_BLOCKS 1
#endif
#endif

namespace engine::small_blocks {
namespace {

constexpr std::size_t kClasses = kLargest / kGranule;

// A free block holds the link to the next one.
struct FreeBlock {
    FreeBlock* next;
};

// Plain pointers, trivially destructible: blocks freed while statics are destroyed at exit still
// find their list.
struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::size_t idle = 0;
    std::size_t made = 0;
};

thread_local Lists lists;

// Sizes 1-16 give class 0, 17 gives 1 and 1024 gives 63, the last list.
constexpr std::size_t class_of(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

}  // namespace

void* allocate(std::size_t bytes) {
#ifndef TOLVANE_SYSTEM_BLOCKS
    if (bytes <= kLargest) {
        const std::size_t c = class_of(bytes);
        if (FreeBlock* b = lists.head[c]) {
            lists.head[c] = b->next;
            --lists.idle;
            return b;
        }
        ++lists.made;
        // Allocates the full class size, so 20 bytes take 32 and the block can later serve any
        // request of its class.
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(bytes);
}

// `bytes` must match the size requested, as the block records none; it picks the list.
void deallocate(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (!block) return;
#ifndef TOLVANE_SYSTEM_BLOCKS
    if (bytes <= kLargest) {
        const std::size_t c = class_of(bytes);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = lists.head[c];
        lists.head[c] = b;
        ++lists.idle;
        return;
    }
#endif
    ::operator delete(block);
}

std::size_t idle_blocks() { return lists.idle; }
std::size_t made_blocks() { return lists.made; }

}  // namespace engine::small_blocks
