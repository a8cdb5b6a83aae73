// The costs of the engine's file formats on the paths the game takes every autosave, every
// start and every frame. Run a Release build on one core (taskset -c 0 build/bench
// --benchmark_filter=Io --benchmark_repetitions=5 --benchmark_report_aggregates_only=true) and
// read the median against the goal in each label.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/i18n/translations.hpp"
#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/io/crypto.hpp"
#include "engine/io/csv.hpp"
#include "engine/io/json.hpp"

using namespace engine;

namespace {

constexpr std::string_view kPassword = "0x1234567890ab";

// A save of about the size a long-played game reaches: many sections of small dictionaries.
std::string typical_save() {
    Json save;
    for (int s = 0; s < 20; ++s) {
        Json section;
        for (int k = 0; k < 300; ++k) section["entry_" + std::to_string(k)] = {{"level", k * 1.5}, {"unlocked", k % 2 == 0}};
        save["section_" + std::to_string(s)] = section;
    }
    return dump_json_compact(save) + "\n";
}

std::string table_text(int rows) {
    std::string text = "key,enabled,damage,cost,name,conflicts\n";
    for (int r = 0; r < rows; ++r)
        text += "row_" + std::to_string(r) + ",TRUE," + std::to_string(r * 0.5) + ",10,\"Name, with comma\",a b c\n";
    return text;
}

}  // namespace

// The encrypted write of one autosave file with a warm key cache. Goal: well under a 16 ms frame.
static void IoEncryptSave(benchmark::State& state) {
    const std::string save = typical_save();
    const Bytes plain(save.begin(), save.end());
    (void)encrypt(plain, kPassword);  // derive the key once, as the first save of a session does
    for (auto _ : state) benchmark::DoNotOptimize(encrypt(plain, kPassword));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.SetLabel("goal < 16 ms, " + std::to_string(plain.size() / 1024) + " KiB");
}
BENCHMARK(IoEncryptSave)->Unit(benchmark::kMillisecond);

// The key derivation paid once per password and salt (first save, first load). Goal: < 500 ms.
static void IoDeriveKey(benchmark::State& state) {
    const Bytes plain = {'{', '}'};
    for (auto _ : state) {
        clear_key_cache();
        benchmark::DoNotOptimize(encrypt(plain, kPassword));
    }
    state.SetLabel("goal < 500 ms");
}
BENCHMARK(IoDeriveKey)->Unit(benchmark::kMillisecond)->Iterations(5);

// The parse of a save at load. Goal: < 50 ms.
static void IoParseSave(benchmark::State& state) {
    const std::string save = typical_save();
    for (auto _ : state) benchmark::DoNotOptimize(parse_json(save, "s"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.size()));
    state.SetLabel("goal < 50 ms");
}
BENCHMARK(IoParseSave)->Unit(benchmark::kMillisecond);

// An export: compress then Base64. Goal: < 50 ms.
static void IoExportText(benchmark::State& state) {
    const std::string save = typical_save();
    const Bytes plain(save.begin(), save.end());
    const Bytes sealed = *encrypt(plain, kPassword);
    for (auto _ : state) benchmark::DoNotOptimize(base64_encode(*zlib_compress(sealed)));
    state.SetLabel("goal < 50 ms");
}
BENCHMARK(IoExportText)->Unit(benchmark::kMillisecond);

// A data table of 1000 rows at start-up. Goal: < 5 ms.
static void IoParseTable(benchmark::State& state) {
    const std::string text = table_text(1000);
    for (auto _ : state) benchmark::DoNotOptimize(parse_csv(text, "table"));
    state.SetLabel("goal < 5 ms");
}
BENCHMARK(IoParseTable)->Unit(benchmark::kMicrosecond);

// One translation lookup with a fallback step, as every label does when it is drawn. Goal: < 1 us.
static void IoTranslate(benchmark::State& state) {
    Translations t;
    std::string text = "keys,en,pt\n";
    for (int k = 0; k < 2000; ++k) text += "KEY_" + std::to_string(k) + ",Text " + std::to_string(k) + ",\n";
    (void)t.load_csv_text(text, "bench.csv");
    t.set_locale("pt_BR");
    int k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.tr("KEY_" + std::to_string(k++ % 2000)));
    state.SetLabel("goal < 1 us");
}
BENCHMARK(IoTranslate);
