// Drawing the research view: a 300-node tree has two 512-segment rings per node and a line per
// prerequisite, about 300k ring segments. The rings' geometry is made once per size and every
// item's drawing is kept until its state changes, so a frame without a change only re-collects
// the kept lists. "Steady" collects such a frame; its peer re-runs every item's drawing first
// (what each frame would cost without the kept drawing); "ratio" is Steady over that peer. A state
// change (a purchase) redraws the tree's nodes and lines: "Purchase" measures that frame.
// Run a Release build on one core:
//   build/release/bench --benchmark_filter=TreeView --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: a steady frame far under a millisecond, and a purchase frame under one 60 fps frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_boosts.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/progression/skill_tree.hpp"
#include "game/progression/tree_node.hpp"
#include <vector>
#include "game/services.hpp"
#include "peer_timing.hpp"

namespace {

constexpr int kNodes = 300;

struct View {
    engine::SceneTree tree;
    game::Services services{tree};
    game::GlobalTreeHolder* holder = nullptr;
    game::Json layout;
    engine::CanvasCollector collector;
    engine::DrawList list;

    View() {
        game::Json slots = game::Json::object(), names = game::Json::array(), positions = game::Json::object(),
                   previous = game::Json::object();
        for (int i = 0; i < kNodes; ++i) {
            const std::string n = "n" + std::to_string(i);
            const std::string_view value = game::GlobalTreeBoosts::BOOSTS[static_cast<std::size_t>(i) % 20];
            slots[n] = {{"type", "boosts"}, {"value", std::string(value)}, {"price", 1 + i}, {"active", true}};
            names.push_back(n);
            positions[n] = {(i % 20) * 96, (i / 20) * 96};
            if (i > 0) previous[n] = {"n" + std::to_string(i - 1)};
        }
        layout = {{"nodes", names}, {"positions", positions}, {"previous", previous}};
        (void)services.global_tree.set_tree({{"type", "global"}, {"slots", slots}}, layout);
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        holder = canvas->make_child<game::GlobalTreeHolder>("View");
        holder->set_size({1080.0f, 576.0f});
        holder->set_boosts(services.global_tree.tree(), &layout);
        holder->init_learned({"n0"}, [](std::string_view) { return true; });
        holder->move_on_start({0.0f, 0.0f}, 1.0);  // zoomed in: the view shows part of the tree
        tree.run_for(1.2, 1.0 / 60.0);             // the fade-in
        frame();
    }
    ~View() { engine::message_queue().clear(); }
    void frame() {
        list.clear();
        collector.collect(tree, list);
        benchmark::DoNotOptimize(list.items.data());
    }
};

void BM_TreeViewSteady(benchmark::State& state) {
    View v;
    bench::race(state, [&] { v.frame(); },
                [&] {
                    v.holder->redraw_subtree();
                    v.frame();
                });
    state.counters["items"] = static_cast<double>(v.list.items.size());
}
BENCHMARK(BM_TreeViewSteady)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TreeViewPurchase(benchmark::State& state) {
    View v;
    std::vector<std::string> learned{"n0"};
    int next = 1;
    for (auto _ : state) {
        if (next >= kNodes) {
            learned = {"n0"};
            next = 1;
        }
        learned.push_back("n" + std::to_string(next++));
        v.holder->init_learned(learned, [](std::string_view) { return true; });
        v.tree.step(game::TreeNode::REDRAW_DELAY + 0.01);  // the looks follow
        v.frame();
    }
}
BENCHMARK(BM_TreeViewPurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
