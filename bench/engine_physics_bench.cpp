// Collision world: the cost of one physics step (placing every area, building the grid, finding
// the overlaps, reporting the changes) on a battlefield of 1000 x 576 with 500 fighter bodies
// (half per side, scanning the other side and the walls), 4 walls and 5,000 bullets. Each bullet
// is a node with its sensor area as a child, as the game builds them; the sensors scan the enemy
// side and the walls. Moving bullets fly at 400 px/s and wrap around the field. Goal: well under
// 2 ms a step on one core in Release. Read the median of repeated runs:
//   taskset -c 2 bench --benchmark_filter=Physics --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/area2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {

constexpr float kWidth = 1000, kHeight = 576;
constexpr double kStep = 1.0 / 60.0;

struct Battlefield {
    SceneTree tree;
    PhysicsWorld& world = PhysicsWorld::of(tree);
    std::vector<Node2D*> bullets;
    std::vector<Vec2> velocity;
    std::size_t reports = 0;

    Battlefield(int n_bullets, int n_bodies, float cell, bool bullets_detectable) {
        world.set_cell_size(cell);
        Random rng(99);
        auto* field = tree.root()->make_child<Node2D>("field");
        auto random_point = [&] { return Vec2{float(rng.randf_range(0, kWidth)), float(rng.randf_range(0, kHeight))}; };
        auto count = [this](Area2D*) { ++reports; };

        const Vec2 wall_centres[] = {{kWidth / 2, -30}, {kWidth / 2, kHeight + 30}, {-90, kHeight / 2}, {kWidth + 30, kHeight / 2}};
        const Vec2 wall_halves[] = {{kWidth / 2, 30}, {kWidth / 2, 30}, {90, kHeight / 2}, {30, kHeight / 2}};
        for (int i = 0; i < 4; ++i) {
            auto* wall = field->make_child<Area2D>("wall");
            wall->set_position(wall_centres[i]);
            wall->set_shape(Shape2D::rectangle(wall_halves[i]));
            wall->set_collision_layer(128);
            wall->set_monitoring(false);
        }
        auto body_shape = Shape2D::capsule(14, 48);
        for (int i = 0; i < n_bodies; ++i) {
            const bool player = i % 2 == 0;
            auto* body = field->make_child<Area2D>("body");
            body->set_position(random_point());
            body->set_shape(body_shape);
            body->set_collision_layer(player ? 1 : 2);
            body->set_collision_mask((player ? 2 : 1) | 128);
            body->area_entered.connect(count);
            body->area_exited.connect(count);
        }
        auto bullet_shape = Shape2D::circle(6);
        for (int i = 0; i < n_bullets; ++i) {
            auto* bullet = field->make_child<Node2D>("bullet");
            bullet->set_position(random_point());
            auto* sensor = bullet->make_child<Area2D>("HitArea");
            sensor->set_shape(bullet_shape);
            sensor->set_collision_mask(2 | 128);
            if (!bullets_detectable) sensor->set_collision_layer(0);
            sensor->area_entered.connect(count);
            sensor->area_exited.connect(count);
            bullets.push_back(bullet);
            velocity.push_back(Vec2::from_angle(float(rng.randf_range(0, 6.2831853))) * 400.0f);
        }
        world.physics_step(tree, kStep);  // first contacts out of the way
    }

    void move_bullets() {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Vec2 p = bullets[i]->position() + velocity[i] * float(kStep);
            if (p.x < 0) p.x += kWidth;
            if (p.x > kWidth) p.x -= kWidth;
            if (p.y < 0) p.y += kHeight;
            if (p.y > kHeight) p.y -= kHeight;
            bullets[i]->set_position(p);
        }
    }
};

void run(benchmark::State& state, bool moving, bool bullets_detectable) {
    Battlefield field(5000, 500, float(state.range(0)), bullets_detectable);
    field.reports = 0;
    for (auto _ : state) {
        if (moving) field.move_bullets();
        field.world.physics_step(field.tree, kStep);
    }
    state.counters["reports_per_step"] =
        benchmark::Counter(double(field.reports) / double(state.iterations()));
    state.counters["areas"] = double(field.world.area_count());
}

// Bullet sensors that only scan (layer 0): the bodies never see them.
void PhysicsStepMovingBullets(benchmark::State& state) { run(state, true, false); }
void PhysicsStepAllStatic(benchmark::State& state) { run(state, false, false); }
// Bullet sensors left on the default layer 1: the enemy bodies see every one that touches them.
void PhysicsStepMovingDetectableBullets(benchmark::State& state) { run(state, true, true); }
void PhysicsStepAllStaticDetectableBullets(benchmark::State& state) { run(state, false, true); }

// The argument is the grid's cell size in pixels.
BENCHMARK(PhysicsStepMovingBullets)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepAllStatic)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepMovingDetectableBullets)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepAllStaticDetectableBullets)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// A query the skills make: everything of one side within a radius of a point.
void CircleQuery(benchmark::State& state) {
    Battlefield field(5000, 500, 64, false);
    Random rng(5);
    std::size_t found = 0;
    for (auto _ : state) {
        Vec2 at{float(rng.randf_range(0, kWidth)), float(rng.randf_range(0, kHeight))};
        auto hits = field.world.areas_in_circle(at, 150, 2);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found_per_query"] = benchmark::Counter(double(found) / double(state.iterations()));
}
BENCHMARK(CircleQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
