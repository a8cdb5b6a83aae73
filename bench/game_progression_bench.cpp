// Research values, material drops and the research upgrade-all. Run a Release build on one core and
// read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON && cmake --build build/release -j4 --target bench
//   build/release/bench --benchmark_filter=Progression --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goals: research values are worked out at every query (no cache) and the battle reads them per
// hit, so 1e6 global_damage() + value() calls (four look-ups) must stay well inside a few frames;
// 10k material drops a second are one battle's worst case by far; upgrade-all scans its nodes once
// per purchase, so the time per purchase grows with the tree's size (150 against 300 nodes: about
// twice) and a full buy-out takes one frame per 10 purchases ("frames" counter).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_boosts.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"

namespace {

void BM_ProgressionResearchQueries(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::GlobalTree& t = services.global_tree;
    t.set_level("global_damage", 12);
    t.set_level("soul_of_power", 3);
    constexpr int kCalls = 1000000;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kCalls; ++i) sum += t.global_damage() + t.value("currency");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    engine::message_queue().clear();
}
BENCHMARK(BM_ProgressionResearchQueries)->Unit(benchmark::kMillisecond);

void BM_ProgressionDropMaterial(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    services.global_tree.set_row("relics", {1.0, 0.0, false});
    services.global_tree.set_row("material_calculate_separately", {1.0, 0.0, false});
    services.monster_manager.monster_configs = {{"slime", {{"materials", {"goo", "bone"}}, {"boss", false}}}};
    (void)services.relics.set_tables(
        game::Json::object(), game::Json{{"goo", {{"weight", 1.0}}}, {"bone", {{"weight", 1.0}}}}, game::Json::object());
    constexpr int kKills = 10000;
    const int monster = static_cast<int>(game::C::TYPE::MONSTER);
    for (auto _ : state) {
        for (int i = 0; i < kKills; ++i) services.relics.drop_material("slime", monster, (i & 7) == 0);
    }
    state.SetItemsProcessed(state.iterations() * kKills);
    engine::message_queue().clear();
}
BENCHMARK(BM_ProgressionDropMaterial)->Unit(benchmark::kMillisecond);

// A synthetic tree: node i requires node (i - 1) / 2, every tenth node is infinite, prices grow
// with the index; enough paper to buy everything.
void BM_ProgressionUpgradeAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::SceneTree tree;
    game::Services services(tree);
    game::Json rows = game::Json::object();
    for (std::string_view key : game::GlobalTreeBoosts::BOOSTS)
        rows[std::string(key)] = {{"start", 0.0}, {"growth", 1.0}};
    (void)services.global_tree.set_table(rows);
    game::Json slots = game::Json::object(), names = game::Json::array(), previous = game::Json::object();
    for (int i = 0; i < n; ++i) {
        const std::string name = "n" + std::to_string(i);
        const auto key = game::GlobalTreeBoosts::BOOSTS[static_cast<std::size_t>(i) % game::GlobalTreeBoosts::BOOSTS.size()];
        slots[name] = {{"type", "boosts"}, {"value", key}, {"price", 1.0 + i}, {"infinite", i % 10 == 0}};
        names.push_back(name);
        if (i > 0) previous[name] = {"n" + std::to_string((i - 1) / 2)};
    }
    (void)services.global_tree.set_tree(game::Json{{"type", "global"}, {"slots", slots}},
                                        game::Json{{"nodes", names}, {"previous", previous}});
    int purchases = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        services.saves.load_all_signal.emit();  // an empty tree again
        services.currencies.modify("paper", 1e15 - services.currencies.paper(), false, {}, false);
        state.ResumeTiming();
        services.global_tree.upgrade_all();
        while (services.global_tree.updating()) tree.step(0.0);
        purchases = services.global_tree.upgrade_purchases();
        frames = services.global_tree.upgrade_frames();
    }
    state.counters["purchases"] = purchases;
    state.counters["frames"] = frames;
    // Seconds per purchase: the time per iteration over the purchases it made.
    state.counters["per_purchase"] = benchmark::Counter(static_cast<double>(purchases) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::message_queue().clear();
}
BENCHMARK(BM_ProgressionUpgradeAll)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
