// Bullets at battle scale, on one core in a Release build:
// - BM_HitAllFrame: one frame of an area strike over 2000 bodies standing in one area. The strike
//   is spread at 20 a frame, so a frame costs about the same whatever the crowd; the counter
//   strikes_per_frame must stay at 20 or below. The peer BM_CrowdFrameNoStrike steps the same
//   crowd without striking: the difference is the cost of a frame's strikes.
// - BM_BulletsInFlight: one 60 Hz step of 500 bullets with their sensors, moved each step over a
//   field of 60 enemy bodies. The peer BM_NodesInFlight moves 500 plain nodes (no sensor): the
//   ratio is the cost of the sensors. Goal: the bullets' step within 2 ms (a third of a frame).
// - BM_PoolReuse: take a bullet from its pool, place it, end it and let the frame take it back.
//   After warm-up the pool hands out the same bullets again; allocations_per_frame, against the
//   peer BM_PoolReuseEmptyFrame (the same frame without a bullet), is what a bullet's use costs
//   the heap. Goal: no difference.
// Run: build/release/bench --benchmark_filter='HitAll|Crowd|InFlight|PoolReuse'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "alloc_count.hpp"

namespace {

class Target : public game::Hitable {
public:
    Target() {
        body = make_child<game::HitRange>();
        body->set_type("enemy");
        body->set_shape(engine::Shape2D::circle(8.0f));
    }
    void on_hit(engine::Node*, std::span<const game::Elements::E>, double s, double) override { taken += s; }
    game::HitRange* body = nullptr;
    double taken = 0.0;
};

struct Field {
    engine::SceneTree tree;
    game::Services services{tree};
    game::Status* caster = nullptr;
    std::vector<Target*> targets;

    explicit Field(int bodies, float spread) {
        caster = tree.root()->make_child<game::Status>(10.0, 100.0);
        for (int i = 0; i < bodies; ++i) {
            auto* t = tree.root()->make_child<Target>();
            t->set_position({static_cast<float>(i % 40) * spread, static_cast<float>(i / 40) * spread});
            targets.push_back(t);
        }
    }
    ~Field() { engine::message_queue().clear(); }
    void step() { tree.step(1.0 / 60.0); }
};

void BM_HitAllFrame(benchmark::State& state) {
    Field field(2000, 2.0f);
    auto* area = field.tree.root()->make_child<game::Bullet>();
    area->init(field.caster);
    area->free_count = 0;
    area->set_shape(engine::Shape2D::rectangle({2000, 2000}));
    area->handle_hit = false;
    field.step();  // the area sees the crowd
    area->handle_hit = true;
    auto strikes = [&] {
        double n = 0;
        for (Target* t : field.targets) n += t->taken;
        return n;
    };
    double most = 0;
    area->hit_all_in_area();
    for (auto _ : state) {
        const double before = strikes();
        field.step();
        // A run that has gone round the crowd gives way to the next, in the same frame.
        if (strikes() - before < 20.0) area->hit_all_in_area();
        most = std::max(most, strikes() - before);
    }
    state.counters["strikes_per_frame"] = most;
}

// The peer: the same crowd and area, stepped without striking.
void BM_CrowdFrameNoStrike(benchmark::State& state) {
    Field field(2000, 2.0f);
    auto* area = field.tree.root()->make_child<game::Bullet>();
    area->init(field.caster);
    area->set_shape(engine::Shape2D::rectangle({2000, 2000}));
    area->handle_hit = false;
    for (auto _ : state) field.step();
}

template <bool Sensors>
void in_flight(benchmark::State& state) {
    Field field(60, 16.0f);
    std::vector<engine::Node2D*> moving;
    for (int i = 0; i < 500; ++i) {
        engine::Node2D* n = nullptr;
        if constexpr (Sensors) {
            auto* b = field.tree.root()->make_child<game::Bullet>();
            b->init(field.caster);
            b->free_count = 0;
            b->set_shape(engine::Shape2D::circle(6.0f));
            n = b;
        } else {
            n = field.tree.root()->make_child<engine::Node2D>();
        }
        n->set_position({static_cast<float>(i), static_cast<float>(i % 300)});
        moving.push_back(n);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 3.0f;
        for (std::size_t i = 0; i < moving.size(); ++i)
            moving[i]->set_position({std::fmod(x + static_cast<float>(i), 1000.0f), static_cast<float>(i % 300)});
        field.step();
    }
}
void BM_BulletsInFlight(benchmark::State& state) { in_flight<true>(state); }
void BM_NodesInFlight(benchmark::State& state) { in_flight<false>(state); }

template <bool Use>
void pool_reuse(benchmark::State& state) {
    Field field(0, 1.0f);
    game::Pool& pool = field.services.pool;
    pool.register_pool(game::Bullets::BULLET, [] { return std::make_unique<game::Bullet>(); }, 500, true);
    auto frame = [&] {
        if constexpr (Use) {
            auto node = pool.create_as<game::Bullet>(game::Bullets::BULLET);
            node->can_recycle = true;
            node->recycle_key = std::string(game::Bullets::BULLET);
            game::Bullet* b = field.tree.root()->add(std::move(node));
            b->init(field.caster);
            b->end_later();
        }
        field.step();
    };
    for (int i = 0; i < 50; ++i) frame();  // warm-up: the pool and the tree's lists reach their size
    const std::uint64_t before = bench::heap_allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::heap_allocations() - before) / static_cast<double>(frames ? frames : 1);
}
// A frame in which one bullet is taken from its pool, placed, ended and taken back.
void BM_PoolReuse(benchmark::State& state) { pool_reuse<true>(state); }
// The peer: the same frame without the bullet.
void BM_PoolReuseEmptyFrame(benchmark::State& state) { pool_reuse<false>(state); }

}  // namespace

BENCHMARK(BM_HitAllFrame);
BENCHMARK(BM_CrowdFrameNoStrike);
BENCHMARK(BM_BulletsInFlight);
BENCHMARK(BM_NodesInFlight);
BENCHMARK(BM_PoolReuse);
BENCHMARK(BM_PoolReuseEmptyFrame);
