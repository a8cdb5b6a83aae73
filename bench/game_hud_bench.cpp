// The HUD at the end of a big wave: 1,000 material drops announced at once (the HUD shows at most
// 101 lines) and 200 currency gains whose icons fly to the counters, then the frames until every
// line and burst has gone back to its pool. Arg 0 is the peer with fewer effects (no drop lines,
// no icons), so the two figures read as a ratio. "wave_end_frame_ms" is the frame of the
// announcements, "frame_ms" the mean of the 720 frames after it; "drops_idle" and "bursts_idle"
// are the pools' idle counts afterwards, which stay at or under their caps (1,000 and 200), and
// "lines_left" the drop lines still shown (0). The damage panel rebuild with 5 and 20 fighters; goal: 20 fighters under 1 ms.
// Run a Release build:
//   build/release/bench --benchmark_filter=Hud --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/box_container.hpp"
#include "game/battle/analyzer.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/ui/damage_info.hpp"
#include "game/ui/ui.hpp"

namespace {

struct ScratchData {
    ScratchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        ::setenv("TOLVANE_DATA_DIR", root.c_str(), 1);
        previous = game::log::set_sink([](game::log::Level, std::string_view) {});
    }
    ~ScratchData() {
        game::log::set_sink(std::move(previous));
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        ::unsetenv("TOLVANE_DATA_DIR");
    }
    std::filesystem::path root;
    game::log::Sink previous;
};

void BM_HudWaveEnd(benchmark::State& state) {
    ScratchData scratch;
    engine::SceneTree tree;
    game::Services services(tree);
    engine::Node* holder = tree.root()->make_child<engine::Node>("MiscHolder");
    services.global.misc_holder = holder;
    auto* layer = tree.root()->make_child<engine::CanvasLayer>("Hud");
    auto* ui = layer->make_child<game::UI>();
    ui->material_icon = [](std::string_view) { return engine::TextureId{}; };
    tree.step(0.0);
    services.global.less_effect = state.range(0) == 0;
    using Clock = std::chrono::steady_clock;
    double spike = 0.0, rest = 0.0;
    long rest_frames = 0;
    std::size_t lines_left = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        for (int i = 0; i < 1000; ++i) ui->on_add_material("Bone", 1 + i % 3);
        for (int i = 0; i < 200; ++i) services.currencies.modify(i % 2 ? "gold" : "ruby", 50.0, false, {500, 300});
        tree.step(1.0 / 60.0);
        const auto after_spike = Clock::now();
        spike += std::chrono::duration<double>(after_spike - begin).count();
        // The 101st line starts 10 s after the first and is gone 1.44 s later: 12 s of frames
        // bring every line and burst home.
        for (int f = 0; f < 720; ++f, ++rest_frames) tree.step(1.0 / 60.0);
        rest += std::chrono::duration<double>(Clock::now() - after_spike).count();
        lines_left = ui->drop_list()->children().size();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["wave_end_frame_ms"] = 1000.0 * spike / n;
    state.counters["frame_ms"] = 1000.0 * rest / static_cast<double>(rest_frames);
    state.counters["drops_idle"] = services.pool.idle_count(game::Pool::MATERIAL_DROP);
    state.counters["bursts_idle"] = services.pool.idle_count(game::Pool::CURRENCY_ICON);
    state.counters["lines_left"] = static_cast<double>(lines_left);
    engine::message_queue().clear();
}
BENCHMARK(BM_HudWaveEnd)->ArgName("effects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HudDamagePanelRebuild(benchmark::State& state) {
    ScratchData scratch;
    engine::SceneTree tree;
    game::Services services(tree);
    auto* layer = tree.root()->make_child<engine::CanvasLayer>("Hud");
    auto* panel = layer->make_child<game::DamageInfo>();
    tree.step(0.0);
    game::DamageInfo::Table damages, heals;
    for (int i = 0; i < state.range(0); ++i) {
        game::Heroes::HeroRow row;
        row.key = "Hero " + std::to_string(i);
        services.heroes.HEROES.push_back(row);
        damages[row.key] = {1000.0 * (i + 1), 900.0 * (i + 1)};
        if (i % 3 == 0) heals[row.key] = {50.0 * i, 50.0 * i};
    }
    for (auto _ : state) {
        panel->init(damages, heals);
        benchmark::DoNotOptimize(panel->rows().data());
    }
    panel->hide_and_recycle(true);
    engine::message_queue().clear();
}
BENCHMARK(BM_HudDamagePanelRebuild)->ArgName("fighters")->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
