// The hub's switches that run on scene and mode changes. Run a Release build on one core and read
// the median of several repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4 --target bench
//   build-rel/bench --benchmark_filter=Hub --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goals: the group switch over 10,000 grouped nodes (every town/battle switch) under 2 ms; a load
// of the whole settings section by name (43 hub settings plus the screen's bgm, sfx and
// window_size) a few microseconds.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/canvas_item.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace {

// 10,000 drawable nodes spread over the four switched groups and their pairs, plus as many
// ungrouped ones the switch must skip, then handle_nodes on alternate town and battle states.
void BM_HubHandleNodes(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    engine::SceneTree tree;
    game::Services services(tree);
    static constexpr std::array<std::array<const char*, 2>, 6> kGroups = {{
        {"battle", nullptr}, {"castle", nullptr}, {"debug", nullptr},
        {"test", nullptr},   {"debug", "battle"}, {"battle", "castle"},
    }};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* holder = tree.root()->make_child<engine::CanvasItem>();
        for (const char* g : kGroups[static_cast<std::size_t>(i) % kGroups.size()])
            if (g) holder->add_to_group(g);
        holder->make_child<engine::CanvasItem>();  // an ungrouped child
    }
    game::Global& hub = services.global;
    for (auto _ : state) {
        hub.in_battle = !hub.in_battle;
        hub.handle_nodes();
    }
    state.SetItemsProcessed(state.iterations() * count);
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_HubHandleNodes)->Arg(10000)->Unit(benchmark::kMillisecond);

// A stored settings section assigned key by key, as the settings screen does after each load.
void BM_HubLoadSettingsByName(benchmark::State& state) {
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    engine::SceneTree tree;
    game::Services services(tree);
    game::Global& hub = services.global;
    nlohmann::json section = nlohmann::json::object();
    for (std::string_view name : game::Global::setting_names()) section[std::string(name)] = hub.setting_json(name);
    section["save_slot"] = 3.0;
    section["bgm"] = 0.25;
    section["sfx"] = 0.25;
    section["window_size"] = nlohmann::json::array({1280, 720});
    int refused = 0;
    for (auto _ : state) {
        for (const auto& [key, value] : section.items())
            if (!hub.assign_setting(key, value)) ++refused;
    }
    benchmark::DoNotOptimize(refused);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(section.size()));
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_HubLoadSettingsByName)->Unit(benchmark::kMicrosecond);

}  // namespace
