// The damage model on a battle's hot paths. Run a Release build on one core and read the median
// of several repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4 --target bench
//   build-rel/bench --benchmark_filter=Combat --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goals: 100k two-element hits and 100k damage() calls (about ten registry reads each) each well
// inside one 60 fps frame (16 ms), i.e. under 160 ns an item; with the label pool warm a shown
// number makes no node ("made" stays at the warm-up count).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/message_label.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using game::Elements::E;

void BM_CombatHitByElements(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    auto* attacker = tree.root()->make_child<game::Status>(10.0, 100.0);
    attacker->parent_type = "player";
    auto* target = tree.root()->make_child<game::Status>(0.0, 1e300);
    target->set_type(game::C::TYPE::MONSTER);
    target->parent_type = "enemy";
    const E elements[] = {E::Fire, E::Water};
    constexpr int kHits = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kHits; ++i) benchmark::DoNotOptimize(target->hit_by_elements(100.0, elements, attacker));
    }
    state.SetItemsProcessed(state.iterations() * kHits);
    engine::message_queue().clear();
}
BENCHMARK(BM_CombatHitByElements)->Unit(benchmark::kMillisecond);

void BM_CombatDamage(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    services.global_tree.set_row("global_damage", {1.0, 0.0, false});
    auto* hero = tree.root()->make_child<game::Status>(10.0, 100.0);
    hero->parent_type = "player";
    constexpr int kCalls = 100000;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kCalls; ++i) sum += hero->damage();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    engine::message_queue().clear();
}
BENCHMARK(BM_CombatDamage)->Unit(benchmark::kMillisecond);

// A shown number through the warm label pool: take, animate, return.
void BM_CombatShowNumberWarm(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    auto* target = tree.root()->make_child<game::Hitable>();
    constexpr int kLabels = 200;
    for (int i = 0; i < kLabels; ++i) target->show_number(12.0, engine::colors::kWhite, true, false);
    for (int i = 0; i < 20; ++i) tree.step(0.1);  // every warm-up label back in the pool
    const int idle = services.pool.idle_count(game::MessageLabel::POOL_KEY);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) target->show_number(12.0, engine::colors::kWhite, true, false);
        state.PauseTiming();
        for (int i = 0; i < 20; ++i) tree.step(0.1);
        state.ResumeTiming();
    }
    state.counters["idle_before"] = idle;
    state.counters["idle_after"] = services.pool.idle_count(game::MessageLabel::POOL_KEY);
    state.SetItemsProcessed(state.iterations() * kLabels);
    engine::message_queue().clear();
}
BENCHMARK(BM_CombatShowNumberWarm);

}  // namespace
