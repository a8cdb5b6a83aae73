// Building the draw lists of the two drawing widgets that draw the most: the battlefield's speed
// lines at their largest (10,000 triangles, drawn anew every 0.2 s while shown) and the ring
// gauge at its full 3,600 points (three rings). Each iteration is one redraw: queue_redraw, then
// draw_cache, which runs draw() into the item's retained list. The peers in the same run are the
// default sizes (100 lines; a quarter ring without its outline), so the figures read as ratios.
// Goal: a redraw well under 1 ms (a sixteenth of a 60 fps frame) on one core in Release; the
// lines redraw only every twelfth frame, so their share of a frame is a twelfth of that.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.hpp"
#include "game/ui/circle.hpp"
#include "game/ui/out_spread_lines.hpp"

namespace {

void BM_OutSpreadLinesRedraw(benchmark::State& state) {
    engine::SceneTree tree;
    auto* lines = tree.root()->make_child<game::OutSpreadLines>();
    lines->set_amount(static_cast<int>(state.range(0)));
    lines->show_lines();
    for (auto _ : state) {
        lines->queue_redraw();
        benchmark::DoNotOptimize(lines->draw_cache().items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutSpreadLinesRedraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CircleRedraw(benchmark::State& state) {
    engine::SceneTree tree;
    auto* circle = tree.root()->make_child<game::Circle>();
    const bool full = state.range(0) != 0;
    circle->outline = full;
    circle->set_value(full ? 1.0 : 0.25);
    for (auto _ : state) {
        circle->queue_redraw();
        benchmark::DoNotOptimize(circle->draw_cache().items.data());
    }
}
BENCHMARK(BM_CircleRedraw)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
