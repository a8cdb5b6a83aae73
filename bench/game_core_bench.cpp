// Core helpers on the hot paths of a battle. Run a Release build on one core and read the median
// of several repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4 --target bench
//   build-rel/bench --benchmark_filter=Core --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goals (per item): a pool cycle well under 1 us with no idle growth past the cap; a number text
// under 1 us; a batched draw of 1e6 items over 19 keys in about 1,000 draws.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/util/random.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/core/save_json.hpp"
#include "game/core/util.hpp"

namespace {

// 1e6 create/recycle cycles through one capped pool: a batch of live nodes is taken from the
// pool into the tree and returned, so the pool only ever makes `batch` nodes.
void BM_CorePoolCycle(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::Pool& pool = services.pool;
    constexpr int kCap = 64;
    int made = 0;
    pool.register_pool("Arrow", [&made] {
        ++made;
        return std::make_unique<engine::Node>("arrow");
    }, kCap);
    const int batch = static_cast<int>(state.range(0));
    std::vector<engine::Node*> live(static_cast<std::size_t>(batch));
    std::int64_t cycles = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) live[static_cast<std::size_t>(i)] = tree.root()->add_child(pool.create("Arrow"));
        for (int i = 0; i < batch; ++i) pool.recycle("Arrow", live[static_cast<std::size_t>(i)]);
        cycles += batch;
    }
    state.SetItemsProcessed(cycles);
    state.counters["nodes_made"] = made;
    state.counters["idle"] = pool.idle_count("Arrow");
    if (pool.idle_count("Arrow") > kCap) state.SkipWithError("the pool grew past its cap");
    engine::message_queue().clear();
}
BENCHMARK(BM_CorePoolCycle)->Arg(16)->Arg(64);

void BM_CoreNumberText(benchmark::State& state) {
    double n = 1.0;
    std::size_t chars = 0;
    for (auto _ : state) {
        chars += game::Util::number(n).size();
        n = n * 1.37 + 0.5;
        if (n > 1e40) n = 1.0;
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoreNumberText);

void BM_CoreBatchRandom(benchmark::State& state) {
    game::Util::WeightedTable weights = game::Util::WeightedTable::object();
    for (int i = 0; i < 19; ++i) weights["hero_" + std::to_string(i)] = {{"weight", 1 + i % 4}};
    engine::global_random().set_seed(1);
    const auto count = static_cast<std::int64_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(game::Util::batch_random(count, weights));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CoreBatchRandom)->Arg(1000000);

}  // namespace
