// A summon of 100,000 heroes, as the heroes screen does it: the batched weighted draw over the
// summon table (batches of 1 % of what is left, at least 1), then one `add` per drawn key. The
// peer deals the same summon one draw per hero, the cost batching avoids. Run a Release build on
// one core and read the median:
//   build/release/bench --benchmark_filter=Heroes --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: the batched summon within 50 ms.
#include <benchmark/benchmark.h>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace {

constexpr std::int64_t kSummon = 100000;

void BM_HeroesSummonBatched(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    services.heroes.init();
    for (auto _ : state) {
        const auto drawn = game::Util::batch_random(kSummon, services.heroes.summon_weights());
        for (auto it = drawn.begin(); it != drawn.end(); ++it) services.heroes.add(it.key(), it.value().get<std::int64_t>());
        benchmark::DoNotOptimize(drawn.size());
    }
    state.SetItemsProcessed(state.iterations() * kSummon);
    engine::message_queue().clear();
}
BENCHMARK(BM_HeroesSummonBatched)->Unit(benchmark::kMillisecond);

void BM_HeroesSummonOneByOne(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    services.heroes.init();
    for (auto _ : state) {
        const auto weights = services.heroes.summon_weights();
        for (std::int64_t i = 0; i < kSummon; ++i) services.heroes.add(game::Util::random(weights), 1);
    }
    state.SetItemsProcessed(state.iterations() * kSummon);
    engine::message_queue().clear();
}
BENCHMARK(BM_HeroesSummonOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
