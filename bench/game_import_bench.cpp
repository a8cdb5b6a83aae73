// Importing a save text of 5 MB, the size of a late game's slot (an encrypted slot does not
// shrink, so its export is the slot's bytes in Base64): the three steps of the import and the
// whole of it. Inflating is raced against zlib's own one-call uncompress of the same stream,
// and reading the save against nlohmann::json::parse of its plain text (see peer_timing.hpp;
// the reader also decrypts). The bomb case checks that the inflate cap stops a small text that
// would grow to 1 GiB: it must be refused, in about the time of inflating the cap itself.
// Run: taskset -c 2 build/release/bench --benchmark_filter='Import' --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "game/core/files.hpp"
#include "game/core/save_exporter.hpp"
#include "game/core/save_json.hpp"
#include "game/core/save_settings.hpp"
#include "peer_timing.hpp"

namespace {

struct ImportDirs {
    std::filesystem::path root;
    ImportDirs() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(root / "docs");
        ::setenv("TOLVANE_DATA_DIR", root.c_str(), 1);
        ::setenv("TOLVANE_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    }
    ~ImportDirs() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// A slot of about 3.7 MB of JSON, written encrypted as the game writes it, and its export text.
struct BigImport {
    ImportDirs dirs;
    game::SaveSettings settings;
    game::Json save = game::Json::object();
    std::string plain;
    std::string text;
    engine::Bytes packed;    // the decoded text
    engine::Bytes inflated;  // the slot file's bytes

    BigImport() {
        save["author"] = settings.author;
        for (int s = 0; s < 40; ++s) {
            game::Json section = game::Json::object();
            for (int i = 0; i < 1400; ++i)
                section["entry_" + std::to_string(i)] = {{"level", i * 1.5}, {"name", "hero of the realm"}, {"seen", true}};
            save["section_" + std::to_string(s)] = std::move(section);
        }
        plain = game::dump_save_line(save);
        if (!game::Files::save("s_0", save, settings.save_key)) std::abort();
        text = game::SaveExporter::export_text(game::Files::data_path("s_0"));
        packed = *engine::base64_decode(text);
        inflated = *engine::zlib_decompress(packed, settings.max_inflated);
    }
};

BigImport& big() {
    static BigImport b;
    return b;
}

void sizes(benchmark::State& state) {
    state.counters["text_MB"] = static_cast<double>(big().text.size()) / 1e6;
    state.counters["slot_MB"] = static_cast<double>(big().inflated.size()) / 1e6;
}

void BM_ImportDecode5MB(benchmark::State& state) {
    const std::string& text = big().text;
    for (auto _ : state) benchmark::DoNotOptimize(engine::base64_decode(text));
    sizes(state);
}
BENCHMARK(BM_ImportDecode5MB)->Unit(benchmark::kMillisecond);

void BM_ImportInflate5MB(benchmark::State& state) {
    const engine::Bytes& packed = big().packed;
    const std::size_t cap = big().settings.max_inflated;
    std::vector<std::uint8_t> out(big().inflated.size());
    bench::race(
        state, [&] { benchmark::DoNotOptimize(engine::zlib_decompress(packed, cap)); },
        [&] {
            uLongf n = static_cast<uLongf>(out.size());
            benchmark::DoNotOptimize(uncompress(out.data(), &n, packed.data(), static_cast<uLong>(packed.size())));
        });
    sizes(state);
}
BENCHMARK(BM_ImportInflate5MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImportParse5MB(benchmark::State& state) {
    const BigImport& b = big();
    bench::race(
        state, [&] { benchmark::DoNotOptimize(game::Files::read_save_bytes(b.inflated, b.settings.save_key, "bench")); },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(b.plain)); });
    sizes(state);
}
BENCHMARK(BM_ImportParse5MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImportWhole5MB(benchmark::State& state) {
    const BigImport& b = big();
    game::SaveExporter exporter(b.settings);
    for (auto _ : state) {
        auto imported = exporter.read_import(b.text, 2);
        if (imported.result != game::SaveExporter::ImportResult::Ok) {
            state.SkipWithError("the import was refused");
            break;
        }
        benchmark::DoNotOptimize(imported.save.size());
    }
    sizes(state);
}
BENCHMARK(BM_ImportWhole5MB)->Unit(benchmark::kMillisecond);

// 1 GiB of zeros deflated: about 1 MB, 1.4 MB of text.
std::string bomb_text() {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) std::abort();
    std::vector<std::uint8_t> zeros(1 << 20, 0), out;
    std::vector<std::uint8_t> chunk(1 << 16);
    for (int i = 0; i < 1024; ++i) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        const int flush = i == 1023 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return engine::base64_encode(out);
}

void BM_ImportBombIsRefusedAtTheCap(benchmark::State& state) {
    ImportDirs dirs;
    static const std::string text = bomb_text();
    game::SaveSettings settings;
    game::SaveExporter exporter(settings);
    for (auto _ : state) {
        if (exporter.read_import(text, 1).result != game::SaveExporter::ImportResult::Invalid) {
            state.SkipWithError("a text past the inflate cap was accepted");
            break;
        }
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["cap_MiB"] = static_cast<double>(settings.max_inflated) / (1 << 20);
}
BENCHMARK(BM_ImportBombIsRefusedAtTheCap)->Unit(benchmark::kMillisecond);

}  // namespace
