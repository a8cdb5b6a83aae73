#pragma once
// Counts the heap allocations made on the calling thread (operator new replaced in
// alloc_count.cpp), so a benchmark can show how many a frame or a step makes once warm.
#include <cstdint>

namespace bench {

std::uint64_t heap_allocations();

// Where they come from: with TOLVANE_ALLOC_SITES set in the environment, the allocations made
// on this thread while a TracedRegion lives are grouped by call stack, and the most frequent
// stacks are printed to stderr at exit (as many as the variable's number, else 12). They come
// as addresses; `addr2line -f -C -i -e build/rel/bench 0x...` names the "bench(+0x...)" ones.
// Without the variable a region costs a flag test. Benchmarks put one around exactly what their
// allocation counter measures.
// A deferred region holds its stacks back until end(): kept (end(true)) they join the report,
// else they are dropped, for a benchmark that knows only afterwards which frames it lists.
class TracedRegion {
public:
    explicit TracedRegion(bool deferred = false);
    ~TracedRegion();  // keeps an ordinary region's stacks, drops a deferred one's
    void stop();  // records no more; a deferred region still waits for end()
    void end(bool keep);
    TracedRegion(const TracedRegion&) = delete;
    TracedRegion& operator=(const TracedRegion&) = delete;

private:
    bool armed_ = false, ended_ = false;
};

}  // namespace bench
