// The wave composition headless: how monsters are built and how long a big wave takes to compose.
//
// BM_BuildMonster/1: one monster built by the factory (kind choice, stat block, catalogue fields,
// mutations) from a warm pool, counted off and given back; 10,000 per run. Its peer /0 takes the
// same pooled node and gives it back without building it, so the ratio is the factory's own
// cost. "allocs/monster" counts the heap allocations of each build after warm-up (the fresh
// stat block is one by design; the rest are what is left to remove).
//
// BM_CrowdedWave: a whole "Crowded" wave of 180 normal monsters and its boss composed (start_wave
// plus 180 next) and given back; "of_frame" is the wave's time over one 60 Hz frame (goal: < 1).
//
// Run one core, Release, median of repetitions:
//   build/release/bench --benchmark_filter='BuildMonster|CrowdedWave' --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/monster.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

#include "alloc_count.hpp"

namespace {

struct Field {
    engine::SceneTree tree;
    game::Services services{tree};
    game::MonsterManager& mm = services.monster_manager;

    Field() {
        services.difficulty.set_max_available_difficulty(9);
        services.difficulty.set_difficulty(5);
        services.difficulty.set_wave(25);
    }
    // Builds one, counts it off and gives it back to its pool.
    void round_trip() {
        game::Monster* m = mm.next();
        mm.remove(*m);
        std::unique_ptr<game::Monster> own = mm.take(m);
        const std::string key = own->pool_key;
        services.pool.recycle(key, std::unique_ptr<engine::Node>(own.release()));
    }
};

void BM_BuildMonster(benchmark::State& state) {
    Field field;
    field.mm.start_wave();
    for (int i = 0; i < 200; ++i) field.round_trip();  // every kind of the wave warm in its pool
    const bool build = state.range(0) == 1;
    std::uint64_t allocations = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const std::uint64_t before = bench::heap_allocations();
            if (build) {
                field.round_trip();
            } else {
                auto node = field.services.pool.create("slime");
                field.services.pool.recycle("slime", std::move(node));
            }
            allocations += bench::heap_allocations() - before;
            ++made;
        }
    }
    state.counters["allocs/monster"] = made ? static_cast<double>(allocations) / static_cast<double>(made) : 0.0;
    state.counters["us/monster"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate |
                                                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildMonster)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CrowdedWave(benchmark::State& state) {
    Field field;
    game::Difficulty& d = field.services.difficulty;
    d.set_mode(game::Difficulty::CROWDED, true);
    d.set_wave(100);
    // The count's cap: 120 normal monsters, 180 in "Crowded".
    d.monster_amount_factor = 1000;
    const int count = d.monster_count();
    double seconds = 0.0;
    std::int64_t waves = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        field.mm.start_wave();
        for (int i = 0; i < count; ++i) field.mm.next();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++waves;
        state.PauseTiming();
        field.mm.stop_game();
        state.ResumeTiming();
    }
    state.counters["monsters"] = count;
    state.counters["of_frame"] = waves ? seconds / static_cast<double>(waves) / (1.0 / 60.0) : 0.0;
}
BENCHMARK(BM_CrowdedWave)->Unit(benchmark::kMillisecond);

}  // namespace
