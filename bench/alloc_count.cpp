/*
 * Replaces the global new and delete operators to count allocations per thread and, inside traced
 * regions, to record the call stacks behind them. Recorded stacks go straight into a fixed hash
 * table, or into a pending buffer when the region is deferred, and reach the table only if that
 * region ends with keep set. A report sorted by count is printed at exit. Tracing stays off unless
 * TOLVANE_ALLOC_SITES is set.
 */
#include "alloc_count.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Per thread, with no atomic: the benchmarks count on the thread that runs them, and a locked
// increment on every allocation would slow the allocation-heavy ones.
thread_local std::uint64_t g_allocations = 0;

// The site report. Its table is static storage, so recording allocates nothing itself; only the
// benchmark thread arms it, so it takes no lock either.
constexpr int kDepth = 14;
constexpr std::size_t kSlots = 4096;  // distinct stacks kept; more are counted as lost
// A count of zero marks a free slot, which static storage guarantees at the start.
struct Site {
    void* frames[kDepth];
    int depth;
    std::uint64_t count;
};
Site g_sites[kSlots];
std::uint64_t g_lost = 0;
// A counter rather than a flag, so nested regions keep recording until the last one stops.
thread_local int g_armed = 0;
thread_local bool g_recording = false;

// How many stacks to print: the variable's number, 12 when it gives none.
int sites_wanted() {
    // The environment is read once. An unset variable gives 0, which disables tracing; a value
    // such as 0 or abc gives 12.
    static const int wanted = [] {
        const char* v = std::getenv("TOLVANE_ALLOC_SITES");
        if (!v) return 0;
        const int n = std::atoi(v);
        return n > 0 ? n : 12;
    }();
    return wanted;
}

// A deferred region's stacks wait here until it is kept or dropped.
constexpr int kPending = 1024;
// Holds one frame more than Site because record_site's own frame is still in it; add_site drops
// that frame later.
struct Pending {
    void* frames[kDepth + 1];
    int n;
};
Pending g_pending[kPending];
int g_pending_count = 0;
std::uint64_t g_pending_lost = 0;
thread_local bool g_deferring = false;

void add_site(void* const* frames, int n);

// Must stay a real function call: add_site skips frames[0] on the assumption that it belongs to
// this function. The g_recording flag stops an allocation made while recording from entering here
// again.
[[gnu::noinline]] void record_site() {
    g_recording = true;
    void* frames[kDepth + 1];
    const int n = backtrace(frames, kDepth + 1) - 1;  // this function left out
    if (g_deferring) {
        if (g_pending_count < kPending) {
            Pending& p = g_pending[g_pending_count++];
            std::memcpy(p.frames, frames, sizeof(frames));
            p.n = n;
        } else {
            ++g_pending_lost;
        }
        g_recording = false;
        return;
    }
    add_site(frames, n);
    g_recording = false;
}

// Hashes the stack to a starting slot and probes forward, wrapping from 4095 to 0, until it meets
// the same stack or a free slot. Slots are not released, so a free one proves the stack is new. If
// all 4096 hold other stacks, the allocation is only counted as lost.
void add_site(void* const* frames, int n) {
    std::size_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i + 1])) * 1099511628211ull;
    const std::size_t bytes = sizeof(void*) * static_cast<std::size_t>(n);
    for (std::size_t probe = 0; probe < kSlots; ++probe) {
        Site& s = g_sites[(h + probe) % kSlots];
        if (s.count == 0) {
            std::memcpy(s.frames, frames + 1, bytes);
            s.depth = n;
        } else if (s.depth != n || std::memcmp(s.frames, frames + 1, bytes) != 0) {
            continue;
        }
        ++s.count;
        return;
    }
    ++g_lost;
}

void print_sites() {
    static std::size_t order[kSlots];
    std::size_t used = 0;
    // Starting from the lost count makes the headline cover everything: 90 recorded and 10 lost
    // print as 100, with 10 untraced.
    std::uint64_t total = g_lost;
    for (std::size_t i = 0; i < kSlots; ++i)
        if (g_sites[i].count) {
            order[used++] = i;
            total += g_sites[i].count;
        }
    std::sort(order, order + used, [](std::size_t a, std::size_t b) { return g_sites[a].count > g_sites[b].count; });
    std::fprintf(stderr, "\n== allocations in traced regions: %llu from %zu stacks (%llu untraced) ==\n",
                 static_cast<unsigned long long>(total), used, static_cast<unsigned long long>(g_lost));
    for (std::size_t k = 0; k < std::min<std::size_t>(used, static_cast<std::size_t>(sites_wanted())); ++k) {
        const Site& s = g_sites[order[k]];
        std::fprintf(stderr, "-- %llu allocations:\n", static_cast<unsigned long long>(s.count));
        std::fflush(stderr);
        // This call writes directly to the descriptor, bypassing stdio, so the flush above keeps
        // each heading ahead of its frames.
        backtrace_symbols_fd(const_cast<void* const*>(s.frames), s.depth, STDERR_FILENO);
    }
}

void* allocate(std::size_t size) {
    ++g_allocations;
    if (g_armed && !g_recording) record_site();
    // A request for zero bytes asks malloc for one, because new must return a non-null pointer on
    // success.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* allocate_aligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    if (g_armed && !g_recording) record_site();
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::heap_allocations() { return g_allocations; }

bench::TracedRegion::TracedRegion(bool deferred) {
    if (!sites_wanted()) return;
    if (deferred) {
        g_deferring = true;
        g_pending_count = 0;
    }
    static const bool ready = [] {
        // The first backtrace loads the unwinder, which allocates: do it before arming.
        void* frame[1];
        backtrace(frame, 1);
        std::atexit(print_sites);
        return true;
    }();
    (void)ready;
    // Arming comes last so that the setup above is not recorded as part of the region.
    ++g_armed;
    armed_ = true;
}

// Clearing armed_ makes a repeated call harmless to the counter. Pending stacks stay in place
// until end decides on them.
void bench::TracedRegion::stop() {
    if (armed_) --g_armed;
    armed_ = false;
}

// The first call decides: after end(true), the destructor's end(false) returns at once. For a
// region that is not deferred, keep changes nothing, since its stacks are already in the table.
void bench::TracedRegion::end(bool keep) {
    if (ended_) return;
    ended_ = true;
    stop();
    if (!g_deferring) return;
    g_deferring = false;
    if (keep) {
        for (int i = 0; i < g_pending_count; ++i) add_site(g_pending[i].frames, g_pending[i].n);
        g_lost += g_pending_lost;
    }
    g_pending_count = 0;
    g_pending_lost = 0;
}

bench::TracedRegion::~TracedRegion() { end(false); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms turn the bad_alloc from allocate into a null pointer, as callers of these
// overloads expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
// Memory from both malloc and aligned_alloc is released with free, so the delete overloads can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
