// The wave's mutation draw, which the monster factory runs once for every monster it builds (about
// 10,000 calls in a long run). Each call seeds the shared generator with the wave seed and reseeds
// it at random afterwards. The peer is a reseed straight from the system's random source, which the
// draw avoids by taking its fresh seeds from a generator seeded from that source once.
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4 --target bench
//   build/release/bench --benchmark_filter=Difficulty --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: 10,000 calls well under a frame's budget in total (under 16 ms, so under 1.6 us a call).
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/services.hpp"

namespace {

// A monster of the top scaled difficulty on wave 100 (23 mutation levels), with three talents.
void BM_DifficultyBuffBuffs(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::Difficulty& d = services.difficulty;
    d.set_max_available_difficulty(9);
    d.set_difficulty(9);
    d.set_wave(100);
    const game::Difficulty::Buffs talents = {{"split", 0.8}, {"revive", -1.0}, {"tough", 0.0}};
    for (auto _ : state) {
        auto res = d.buff_buffs(talents, true, 1.5, 0);
        benchmark::DoNotOptimize(res);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DifficultyBuffBuffs);

// The peer: one reseed from the system's random source.
void BM_DifficultyReseedPeer(benchmark::State& state) {
    engine::Random rng;
    for (auto _ : state) {
        rng.randomize();
        benchmark::DoNotOptimize(rng.state());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DifficultyReseedPeer);

}  // namespace
