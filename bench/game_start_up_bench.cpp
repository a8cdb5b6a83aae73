// The start-up chain, the wave-reward draw and Upgrade All. Run a Release build on one core and
// read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON && cmake --build build/release --target bench
//   build/release/bench --benchmark_filter='StartUp|WaveReward|UpgradeAll' --benchmark_repetitions=5
//   (add --benchmark_report_aggregates_only for the medians alone)
// Goals: 100,000 three-key draws of the reward table (weight_check) under 100 ms; Upgrade All
// from nothing to every maximum under 0.5 ms a frame ("frames" counts them); a headless cold
// start from launch to the daily clock's all_load_complete with a save whose every section is
// filled under 1 s ("frames" counts the frames of the chain, splash and title included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/core/start.hpp"
#include "game/core/times.hpp"
#include "game/core/wave_reward.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "tests/fakes/main_stand_in.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

void BM_WaveRewardWeightCheck(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    engine::SceneTree tree;
    game::Services services(tree);
    services.global_tree.set_row("big_wave_reward", {1.0, 0.0, false});
    services.global_tree.set_row("level_up_from_wave", {1.0, 0.0, false});
    services.difficulty.set_wave(10);
    for (auto _ : state) benchmark::DoNotOptimize(game::WaveReward::weight_check(100000));
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_WaveRewardWeightCheck)->Unit(benchmark::kMillisecond);

// Every building from level 0 to its maximum with gold that never runs out; the time is per
// frame of the run.
void BM_UpgradeAllToEveryMaximum(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    engine::SceneTree tree;
    game::Services services(tree);
    game::Global& hub = services.global;
    int frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        services.building_boosts.reset_buildings();
        services.currencies.modify_as_test("gold", 1e300);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        hub.level_up_buildings();
        frames = 1;
        while (hub.updating_buildings) {
            tree.step(1.0 / 60.0);
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frames"] = frames;
    state.counters["purchases"] = hub.upgrade_purchases();
    state.counters["ms_per_frame"] = frames > 0 ? seconds / static_cast<double>(state.iterations()) / frames * 1e3 : 0.0;
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_UpgradeAllToEveryMaximum)->Unit(benchmark::kMillisecond);

// Launch to the daily clock's start: services, the loader with a save of every section (made by
// a first run that filled the wallet, the research and the buildings and quit), the splash and
// the title skipped as soon as it shows.
void BM_StartUpColdHeadless(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    fakes::TempUserDirs dirs;
    game::MainLoader::register_scenes();
    game::fakes::register_main_stand_in();
    {
        engine::SceneTree tree;
        game::Services services(tree);
        (void)services.global.back_to_main(false);
        for (int f = 0; f < 60 * 30 && !services.times.all_load_complete; ++f) tree.step(1.0 / 60.0);
        services.currencies.modify_as_test("gold", 1e12);
        services.building_boosts.max_buildings();
        (void)services.global.save_all();
    }
    int frames = 0;
    for (auto _ : state) {
        engine::message_queue().clear();
        engine::translations().clear();
        engine::SceneTree tree;
        game::Services services(tree);
        (void)services.global.back_to_main(false);
        frames = 0;
        while (!services.times.all_load_complete && frames < 60 * 60) {
            tree.step(1.0 / 60.0);
            ++frames;
            if (auto* title = dynamic_cast<game::Start*>(tree.root()->find_child("Start", true))) title->skip();
        }
    }
    state.counters["frames"] = frames;
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_StartUpColdHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
