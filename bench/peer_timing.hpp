#pragma once
// Figures against a peer measured in the same run. Each iteration runs the game's code and then
// the peer on the same work, timing each, so a machine busy with other jobs slows both alike.
// The benchmark's own time is the game's; the counters give the peer's time per iteration
// ("peer_us") and "ratio", the game's total over the peer's: below 1 the game is faster.
// Register these with ->UseManualTime().
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <class Ours, class Peer>
void race(benchmark::State& state, Ours&& ours, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    double ours_s = 0, peer_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        peer();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours_s += a;
        peer_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["peer_us"] = n > 0 ? peer_s / n * 1e6 : 0;
    state.counters["ratio"] = peer_s > 0 ? ours_s / peer_s : 0;
}

}  // namespace bench
