// Collecting a battle-sized frame into a draw list: 2,000 sprites, 500 labels' text runs and
// 200 polylines under a moving camera and a HUD layer. "Unchanged" measures the steady state,
// where every item's retained drawing is reused; "AllMoving" moves every sprite each frame (the
// battle's usual case) and "AllRedrawn" also re-runs every item's draw(). The goal is a frame's
// collection well under 1 ms (a sixteenth of a 60 fps frame) on one core in Release.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/line_2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {

struct TextRun : Node2D {
    std::string text;
    void draw() override { draw_string(0, 18, {0, 0}, text, colors::kWhite, 2.0f); }
};

struct Battle {
    SceneTree tree;
    std::vector<Sprite2D*> sprites;
    std::vector<CanvasItem*> all;
    CanvasCollector collector;
    DrawList list;

    Battle() {
        Random rng(1);
        const TextureId sheet = textures().add_generated("bench/sheet", 512, 512);
        auto* world = tree.root()->make_child<Node2D>("World");
        auto* cam = world->make_child<Camera2D>();
        cam->set_position({540, 288});
        cam->make_current();
        auto* fighters = world->make_child<YSortNode>("Fighters");
        for (int i = 0; i < 2000; ++i) {
            auto* s = fighters->make_child<Sprite2D>();
            s->set_texture(sheet);
            s->set_hframes(8);
            s->set_vframes(8);
            s->set_frame(i % 64);
            s->set_position({static_cast<float>(rng.randf_range(0, 1080)), static_cast<float>(rng.randf_range(0, 576))});
            s->set_z_index(i % 3);
            sprites.push_back(s);
            all.push_back(s);
        }
        for (int i = 0; i < 200; ++i) {
            auto* line = world->make_child<Line2D>();
            for (int k = 0; k < 12; ++k) line->add_point({k * 8.0f, static_cast<float>(rng.randf_range(-10, 10))});
            all.push_back(line);
        }
        auto* hud = tree.root()->make_child<CanvasLayer>("Hud");
        hud->set_layer(10);
        for (int i = 0; i < 500; ++i) {
            auto* label = hud->make_child<TextRun>();
            label->text = "Damage " + std::to_string(i * 37);
            label->set_position({static_cast<float>(i % 25) * 40, static_cast<float>(i / 25) * 28});
            all.push_back(label);
        }
        collector.collect(tree, list);
    }
};

// "allocs_per_frame": heap allocations of one collection of the unchanged scene (goal: 0).
void BM_CollectUnchanged(benchmark::State& state) {
    Battle b;
    b.collector.collect(b.tree, b.list);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::heap_allocations();
        b.collector.collect(b.tree, b.list);
        allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(b.list.items.data());
    }
    state.counters["draw_items"] = static_cast<double>(b.list.items.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollectUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CollectAllMoving(benchmark::State& state) {
    Battle b;
    float t = 0;
    for (auto _ : state) {
        t += 1.0f;
        for (Sprite2D* s : b.sprites) s->translate({t > 0 ? 0.5f : -0.5f, 0.25f});
        b.collector.collect(b.tree, b.list);
        benchmark::DoNotOptimize(b.list.items.data());
    }
}
BENCHMARK(BM_CollectAllMoving)->Unit(benchmark::kMicrosecond);

void BM_CollectAllRedrawn(benchmark::State& state) {
    Battle b;
    for (auto _ : state) {
        for (CanvasItem* c : b.all) c->queue_redraw();
        b.collector.collect(b.tree, b.list);
        benchmark::DoNotOptimize(b.list.items.data());
    }
}
BENCHMARK(BM_CollectAllRedrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
