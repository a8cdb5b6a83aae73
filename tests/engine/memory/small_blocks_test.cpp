#include "engine/memory/small_blocks.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycles = false;  // sanitizer builds hand every block to the system allocator
#else
constexpr bool kRecycles = true;
#endif

TEST(SmallBlocksTest, AFreedBlockIsTakenAgainByTheNextRequestOfItsSizeClass) {
    void* a = small_blocks::allocate(40);
    std::memset(a, 0xab, 40);  // the whole request is usable
    small_blocks::deallocate(a, 40);
    // 33..48 bytes share a class; other classes do not take the block.
    void* other = small_blocks::allocate(64);
    void* b = small_blocks::allocate(48);
    if (kRecycles) {
        EXPECT_EQ(b, a);
        EXPECT_NE(other, a);
    }
    small_blocks::deallocate(b, 48);
    small_blocks::deallocate(other, 64);
}

TEST(SmallBlocksTest, LargeBlocksAndNullGoToTheSystem) {
    const std::size_t idle = small_blocks::idle_blocks();
    void* big = small_blocks::allocate(small_blocks::kLargest + 1);
    small_blocks::deallocate(big, small_blocks::kLargest + 1);
    small_blocks::deallocate(nullptr, 16);
    EXPECT_EQ(small_blocks::idle_blocks(), idle);
}

struct Counted : SmallBlockNew {
    virtual ~Counted() = default;
    int a = 1;
};
struct Bigger final : Counted {
    char payload[200]{};
};

TEST(SmallBlocksTest, ContainersSharedObjectsAndSubclassesRoundTrip) {
    // A subclass is freed with its own size through the virtual destructor.
    std::unique_ptr<Counted> p = std::make_unique<Bigger>();
    p->a = 7;
    EXPECT_EQ(p->a, 7);
    p.reset();

    std::deque<int, SmallAllocator<int>> d;
    std::vector<double, SmallAllocator<double>> v;
    for (int i = 0; i < 1000; ++i) {
        d.push_back(i);
        v.push_back(i * 0.5);
    }
    EXPECT_EQ(d[999], 999);
    EXPECT_EQ(v[999], 499.5);
    auto shared = std::allocate_shared<std::vector<int>>(SmallAllocator<std::vector<int>>{}, 3, 9);
    EXPECT_EQ((*shared)[2], 9);
}

}  // namespace
}  // namespace engine
