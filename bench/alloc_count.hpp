#pragma once
// Counts the heap allocations made on the calling thread (operator new replaced in
// alloc_count.cpp), so a benchmark can show how many a frame or a step makes once warm.
#include <cstdint>

namespace bench {

std::uint64_t heap_allocations();

}  // namespace bench
