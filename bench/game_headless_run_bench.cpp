// One whole run of 30 waves played headless, as `tolvane --headless` plays it: the start-up
// chain, the real main scene with its fighters, the automatic player taking every card and the
// spending player picking every trait point, so traits, super attacks and status effects run.
// The run starts from a save strong enough to reach wave 30 in one run (the last wave at the
// first difficulty): a town that a spending player has built up from a purse of gold, paper
// and hero scrolls (made before the timing, not counted).
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF && cmake --build build/release --target bench
//   taskset -c 2 build/release/bench --benchmark_filter='HeadlessRun' --benchmark_repetitions=5
// Goal: the 30 waves play at least 500 times faster than real time (`x_real_time`, game seconds
// over wall seconds). Real time is the reference itself, so there is no peer. `runs` must be 1
// and `waves` 30; `traits` counts the trait points spent, `allocs_per_frame` the heap allocations
// of an average frame of the run (the start-up included).
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_count.hpp"
#include "engine/core/signal.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/devtools/headless_game.hpp"
#include "game/devtools/spending_player.hpp"
#include "game/services.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

constexpr int kWaves = 30;
// Two game hours: far more than 30 waves take; a stop, not a figure.
constexpr long kFrameCap = 2L * 3600L * 60L;
// The purse the town is built up from.
constexpr double kGold = 60'000.0;
constexpr double kPaper = 6'000.0;
constexpr double kScrolls = 40.0;

bool in_wave(game::Services& s) {
    const auto* main = dynamic_cast<const game::Main*>(s.global.main.get());
    return s.global.in_battle && main && !main->start_choose_hero() && !s.global.need_block() &&
           !main->blocker().is_visible() && s.monster_manager.summoned_count() > 0;
}

// A new save's first run is left by a retreat; the purse is spent in the town by the spending
// player, and the game quits there, saving.
void build_strong_save() {
    game::HeadlessGame prep({7, true});
    game::Services& s = prep.services();
    long f = 0;
    for (; f < kFrameCap && !in_wave(s); ++f) prep.step();
    auto& ui = dynamic_cast<game::Main*>(s.global.main.get())->ui();
    ui.give_up.emit(true);
    for (int i = 0; i < 60; ++i) prep.step();
    // The summary's OK, as a player leaves it.
    if (auto* summary = dynamic_cast<game::GameOver*>(ui.extra_popup(game::ShellScreens::SUMMARY))) summary->on_ok_pressed();
    s.currencies.modify("gold", kGold);
    s.currencies.modify("paper", kPaper);
    s.currencies.modify("hero_coin", kScrolls);
    const game::SpendingPlayer& buyer = *prep.spender();
    for (int i = 0; i < 60 * 600 && !(buyer.building_levels() > 0 && !buyer.shopping()); ++i) prep.step();
    prep.finish();
}

void BM_HeadlessRun30Waves(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    long frames = 0;
    int waves = 0, runs = 0, best = 0, traits = 0, levels = 0;
    double wall = 0.0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fakes::TempUserDirs dirs;
        build_strong_save();
        state.ResumeTiming();

        const std::uint64_t a0 = bench::heap_allocations();
        const auto t0 = std::chrono::steady_clock::now();
        long f = 0;
        int ended = 0;
        {
            const bench::TracedRegion traced;
            game::HeadlessGame game({12345, true});
            const engine::ScopedConnection counting =
                game.services().monster_manager.wave_finished.connect([&ended] { ++ended; });
            for (; f < kFrameCap && ended < kWaves; ++f) game.step();
            runs = game.player().runs_started();
            best = game.player().best_wave();
            traits = game.spender()->traits_picked();
            levels = game.spender()->building_levels();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs = bench::heap_allocations() - a0;
        frames = f;
        waves = ended;
    }
    const double game_seconds = static_cast<double>(frames) * game::HeadlessGame::FRAME * static_cast<double>(state.iterations());
    state.counters["waves"] = waves;
    state.counters["runs"] = runs;
    state.counters["best_wave"] = best;
    state.counters["traits"] = traits;
    state.counters["levels_bought"] = levels;
    state.counters["game_s"] = static_cast<double>(frames) * game::HeadlessGame::FRAME;
    state.counters["x_real_time"] = wall > 0.0 ? game_seconds / wall : 0.0;
    state.counters["us_per_frame"] = frames > 0 ? wall / static_cast<double>(frames * state.iterations()) * 1e6 : 0.0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_HeadlessRun30Waves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
