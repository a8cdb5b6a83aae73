// The wallet and the lifetime records under a heavy wave: 10,000 gains and 10,000 record
// additions within one second of game, the load a wave of kills with currency drops makes.
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4 --target bench
//   build-rel/bench --benchmark_filter=Wallet --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: one wave-second of this work well inside one frame's budget spread over 60 frames, i.e.
// the whole 20,000 calls in under 16 ms (the "budget_ratio" counter is time / 16 ms; below 1 is
// inside the goal). The store build pushes three statistics per record addition; its local client
// writes its file at most once per frame, which the "file_writes" counter shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/local_store_client.hpp"
#include "game/core/records.hpp"
#include "game/services.hpp"
#include "game/core/steam_global.hpp"

namespace {

constexpr int kCallsPerWaveSecond = 10000;
constexpr int kFramesPerSecond = 60;

// The user data folder of the store file goes to a scratch folder for the run.
struct ScratchData {
    ScratchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        ::setenv("TOLVANE_DATA_DIR", root.c_str(), 1);
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        ::unsetenv("TOLVANE_DATA_DIR");
    }
    std::filesystem::path root;
};

// Arg 0: effects off; 1: flying icons on (capped by the burst pool); 2: store build with the
// local client.
void BM_WalletHeavyWaveSecond(benchmark::State& state) {
    ScratchData scratch;
    engine::SceneTree tree;
    game::Services services(tree);
    const int mode = static_cast<int>(state.range(0));
    engine::Node* holder = tree.root()->make_child<engine::Node>("MiscHolder");
    services.global.misc_holder = holder;
    services.global.less_effect = mode != 1;
    game::LocalStoreClient* client = nullptr;
    if (mode == 2) {
        services.global.steam_build = true;
        auto local = std::make_unique<game::LocalStoreClient>("store", 1);
        client = local.get();
        services.steam_global.start(std::move(local));
    }
    const int per_frame = kCallsPerWaveSecond / kFramesPerSecond;
    double total_seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            for (int i = 0; i < per_frame; ++i) {
                services.currencies.modify(i % 3 ? "gold" : "paper", 3.0, true, {400, 300}, i % 50 == 0);
                services.records.add(game::Records::MISCS::ENEMY_KILLED, 1);
            }
            tree.step(1.0 / kFramesPerSecond);
        }
        total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(per_frame) * kFramesPerSecond * 2);
    state.counters["budget_ratio"] = total_seconds / double(state.iterations()) / 0.016;
    if (client) state.counters["file_writes"] = client->file_writes();
    engine::message_queue().clear();
}
BENCHMARK(BM_WalletHeavyWaveSecond)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

