// Layout and draw-list build of a tile screen: 100 tiles (a panel, a column, a label, a progress
// bar and a button each: 500 controls) in a grid inside a scroll container, on the design window.
// "Unchanged" is the steady state (layout settled, every control's retained drawing reused);
// "Scrolled" moves the list each frame (the collector re-clips; no tile redraws); "FullRelayout" resizes the
// window each frame, which re-sorts every container and redraws everything. Goals, on one core in
// Release: Unchanged well under 1 ms, FullRelayout a few ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/scroll_container.hpp"

using namespace engine;

namespace {

struct TileScreen {
    SceneTree tree;
    Gui& gui = Gui::of(tree);
    ScrollContainer* scroll = nullptr;
    CanvasCollector collector;
    DrawList list;
    int controls = 0;

    TileScreen() {
        auto* hud = tree.root()->make_child<CanvasLayer>("Hud");
        scroll = hud->make_child<ScrollContainer>();
        scroll->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 20);
        auto* grid = scroll->make_child<GridContainer>(5);
        grid->set_h_size_flags(kSizeExpandFill);
        for (int i = 0; i < 100; ++i) {
            auto* tile = grid->make_child<PanelContainer>();
            tile->set_h_size_flags(kSizeExpandFill);
            auto* column = tile->make_child<VBoxContainer>();
            column->make_child<Label>("Hero " + std::to_string(i));
            auto* bar = column->make_child<ProgressBar>();
            bar->set_value(0.01 * i);
            column->make_child<Button>("UPGRADE");
        }
        controls = 2 + 100 * 5;
        frame();
    }
    void frame() {
        gui.update_layout();
        list.clear();
        collector.collect(tree, list);
    }
};

void BM_UiTileScreenUnchanged(benchmark::State& state) {
    TileScreen s;
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(s.list.items.data());
    }
    state.counters["controls"] = s.controls;
    state.counters["draw_items"] = static_cast<double>(s.list.items.size());
}
BENCHMARK(BM_UiTileScreenUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UiTileScreenScrolled(benchmark::State& state) {
    TileScreen s;
    float y = 0.0f;
    for (auto _ : state) {
        y = y > 400.0f ? 0.0f : y + 7.0f;
        s.scroll->set_v_scroll(y);
        s.frame();
        benchmark::DoNotOptimize(s.list.items.data());
    }
}
BENCHMARK(BM_UiTileScreenScrolled)->Unit(benchmark::kMicrosecond);

void BM_UiTileScreenFullRelayout(benchmark::State& state) {
    TileScreen s;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        s.gui.set_window_size(wide ? Vec2{1280, 576} : Vec2{1080, 576});
        s.frame();
        benchmark::DoNotOptimize(s.list.items.data());
    }
}
BENCHMARK(BM_UiTileScreenFullRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
