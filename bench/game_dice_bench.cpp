// The dice game's rolls: a million rolls of six dice at the top upgrades (90 % multiplication,
// every rarity), each total computed in 64-bit whole numbers with products before sums.
//
// Run on one core of a Release build, and read the median of a few repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
//   taskset -c 2 build/release/bench --benchmark_filter=Dice --benchmark_repetitions=5
// Goal: a roll well under a microsecond (the screen rolls at most a few times a second), and no
// total above the largest possible one, 120^6 (the "overflow" counter stays 0).
//   DiceRoll: a whole roll as the screen makes it: operators, faces, rarities, the shown
//   expression text and the total.
//   DiceTotal: the total alone over the same dice, the peer that shows what the text costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/util/random.hpp"
#include "game/services.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace {

constexpr std::int64_t kLargest = 2985984000000LL;  // 120^6

void top_levels(game::WishPoolIncremental& d) {
    d.dice_count_level = 5;
    d.rarity_level = 10;
    d.multiple_chance_level = 9;
    d.calculate();
}

void DiceRoll(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::WishPoolIncremental& d = services.wish_pool_incremental;
    top_levels(d);
    engine::Random rng(99);
    std::int64_t overflow = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            const auto roll = d.roll(rng);
            if (roll.total <= 0 || roll.total > kLargest) ++overflow;
            benchmark::DoNotOptimize(roll.total);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["overflow"] = static_cast<double>(overflow);
}
BENCHMARK(DiceRoll)->Unit(benchmark::kMillisecond);

void DiceTotal(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::WishPoolIncremental& d = services.wish_pool_incremental;
    top_levels(d);
    engine::Random rng(99);
    std::vector<std::vector<game::WishPoolIncremental::Die>> rolls;
    for (int i = 0; i < 1024; ++i) rolls.push_back(d.roll(rng).dice);
    std::int64_t overflow = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            const std::int64_t t = game::WishPoolIncremental::total(rolls[static_cast<std::size_t>(i) & 1023]);
            if (t <= 0 || t > kLargest) ++overflow;
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["overflow"] = static_cast<double>(overflow);
}
BENCHMARK(DiceTotal)->Unit(benchmark::kMillisecond);

}  // namespace
