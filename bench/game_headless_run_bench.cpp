// Whole runs played headless, as `tolvane --headless` plays them: a new save, the start-up
// chain, the real main scene with its fighters, and the automatic player taking every card.
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON && cmake --build build/release --target bench
//   taskset -c 2 build/release/bench --benchmark_filter='HeadlessRun' --benchmark_repetitions=5
// Goal: the 30 waves play at least 500 times faster than real time (`x_real_time`, game seconds
// over wall seconds). Real time is the reference itself, so there is no peer. A run the castle
// loses is followed by the next, as the automatic restart does, and its waves count on.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/util/random.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/main_loader.hpp"
#include "game/services.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWaves = 30;
// Two game hours: far more than 30 waves take; a stop, not a figure.
constexpr long kFrameCap = 2L * 3600L * 60L;

void BM_HeadlessRun30Waves(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    long frames = 0;
    int waves = 0, runs = 0, best = 0;
    double wall = 0.0;
    for (auto _ : state) {
        const fakes::TempUserDirs dirs;  // a new save every time
        engine::message_queue().clear();
        engine::global_random().set_seed(12345);
        engine::SceneTree tree;
        game::Services services(tree);
        game::register_main_scene();
        game::MainLoader::register_scenes();
        auto* player = tree.root()->make_child<game::AutoPlayer>();
        int ended = 0;
        const engine::ScopedConnection counting = services.monster_manager.wave_finished.connect([&ended] { ++ended; });

        const auto t0 = std::chrono::steady_clock::now();
        (void)services.global.back_to_main(false);
        long f = 0;
        for (; f < kFrameCap && ended < kWaves; ++f) tree.step(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames = f;
        waves = ended;
        runs = player->runs_started();
        best = player->best_wave();
        engine::message_queue().clear();
    }
    const double game_seconds = static_cast<double>(frames) * kFrame * static_cast<double>(state.iterations());
    state.counters["waves"] = waves;
    state.counters["runs"] = runs;
    state.counters["best_wave"] = best;
    state.counters["game_s"] = static_cast<double>(frames) * kFrame;
    state.counters["x_real_time"] = wall > 0.0 ? game_seconds / wall : 0.0;
    state.counters["us_per_frame"] = frames > 0 ? wall / static_cast<double>(frames * state.iterations()) * 1e6 : 0.0;
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_HeadlessRun30Waves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
