// The save store on a large save (1.7 MB of JSON): what one autosave (four files, three of them
// encrypted) and one load at start cost, and the export of a large slot. Goal: each at most
// 40 ms on one core in a Release build, so an autosave never shows as a hitch. The save reader
// alone is raced against nlohmann::json::parse of the same text (see peer_timing.hpp): read
// "ratio", the reader's time over the peer's; the goal is at most 0.8.
// BM_SaveAllInBackground1MB is the part of an autosave the frame pays for.
// Run: taskset -c 2 build/release/bench --benchmark_filter='Save|Load|Export' --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "alloc_count.hpp"
#include "game/core/save_json.hpp"
#include "game/core/saves.hpp"
#include "peer_timing.hpp"

namespace {

struct BenchDirs {
    std::filesystem::path root;
    BenchDirs() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(root / "docs");
        ::setenv("TOLVANE_DATA_DIR", root.c_str(), 1);
        ::setenv("TOLVANE_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    }
    ~BenchDirs() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// About 1 MB of JSON spread over sections the way a late game's save is.
game::Json big_save() {
    game::Json save = game::Json::object();
    for (int s = 0; s < 18; ++s) {
        game::Json section = game::Json::object();
        for (int i = 0; i < 1400; ++i)
            section["entry_" + std::to_string(i)] = {{"level", i * 1.5}, {"name", "hero of the realm"}, {"seen", true}};
        save["section_" + std::to_string(s)] = std::move(section);
    }
    return save;
}

void fill(game::Saves& saves) {
    game::Json data = big_save();
    for (auto it = data.begin(); it != data.end(); ++it) saves.s(it.key(), it.value());
}

void BM_ParseSaveLine1MB(benchmark::State& state) {
    const std::string text = game::dump_save_line(big_save());
    bench::race(
        state, [&] { benchmark::DoNotOptimize(game::parse_save_line(text)); },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSaveLine1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveAll1MB(benchmark::State& state) {
    BenchDirs dirs;
    game::Saves saves;
    fill(saves);
    state.counters["bytes"] = static_cast<double>(game::dump_save_line(saves.data()).size());
    for (auto _ : state) benchmark::DoNotOptimize(saves.save_all());
}
BENCHMARK(BM_SaveAll1MB)->Unit(benchmark::kMillisecond);

// The same save as the game makes it in a frame: only the line is made on the game's thread, the
// writer thread encrypts and writes the files (not timed: each repetition waits for it outside
// the clock). `allocs` counts the game thread's heap allocations a save once warm.
void BM_SaveAllInBackground1MB(benchmark::State& state) {
    BenchDirs dirs;
    game::Saves saves;
    fill(saves);
    (void)saves.save_all();  // the key derived, the buffers grown
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t a0 = bench::heap_allocations();
        benchmark::DoNotOptimize(saves.save_all_in_background());
        allocs += bench::heap_allocations() - a0;
        state.PauseTiming();
        saves.finish_writes();
        state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveAllInBackground1MB)->Unit(benchmark::kMillisecond);

void BM_LoadAll1MB(benchmark::State& state) {
    BenchDirs dirs;
    game::Saves saves;
    fill(saves);
    if (!saves.save_all()) {
        state.SkipWithError("the save could not be written");
        return;
    }
    for (auto _ : state) {
        game::Saves fresh;
        fresh.load_all();
        benchmark::DoNotOptimize(fresh.data().size());
    }
}
BENCHMARK(BM_LoadAll1MB)->Unit(benchmark::kMillisecond);

void BM_ExportSlot1MB(benchmark::State& state) {
    BenchDirs dirs;
    game::Saves saves;
    fill(saves);
    if (!saves.save_all()) {
        state.SkipWithError("the save could not be written");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(saves.exporter.export_save(0, false));
}
BENCHMARK(BM_ExportSlot1MB)->Unit(benchmark::kMillisecond);

}  // namespace
