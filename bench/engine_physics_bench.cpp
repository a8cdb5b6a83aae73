// Collision world: the cost of one physics step (placing the areas, finding the overlaps,
// reporting the changes) on a battlefield of 1000 x 576 with 500 fighter bodies (half per side,
// scanning the other side and the walls), 4 walls and 5,000 bullets. Each bullet is a node with
// its sensor area as a child, as the game builds them; the sensors scan the enemy side and the
// walls. Moving bullets fly at 400 px/s and wrap around the field.
//
// Each step is raced against two peers doing the same pair finding and enter/exit counting on
// the same shapes, with the same exact overlap test, in the same run (see peer_timing.hpp):
//   PhysicsStep*        against Box2D's b2DynamicTree (moving proxies with its fattened,
//                       displacement-stretched boxes; one tree per layer bit, a monitor
//                       querying the trees of its mask with a bounds test before the shape
//                       test; as Box2D pairs only what moved, a monitor queries when it moved
//                       or an area it scans for did).
//   PhysicsGrid*        against a flat-array uniform grid with no scene nodes and no signals,
//                       rebuilt and queried in full every step: the practical limit.
// Read "ratio" (the world's time over the peer's; below 1 the world is faster) and
// "allocs_per_step" (heap allocations per step once warm: 0 is the goal). Goals: moving
// <= 0.7x Box2D and <= 1.5x the flat grid; nothing moved <= 0.1x the moving step.
// PhysicsAreasLeaveAndJoin takes areas out of the tree and puts them back, as the waves do,
// against plain nodes doing the same; its goal is no allocation more than the peer's.
// TOLVANE_ALLOC_SITES=1 prints where the counted allocations come from (see alloc_count.hpp).
//   taskset -c 2 build/release/bench --benchmark_filter='Physics' --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "alloc_count.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/area2d.hpp"
#include "engine/physics/detail/world_shape.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/util/random.hpp"
#include "peer_timing.hpp"

using namespace engine;

namespace {

constexpr float kWidth = 1000, kHeight = 576;
constexpr double kStep = 1.0 / 60.0;
constexpr std::uint32_t kWallLayer = 128;

Vec2 wrap(Vec2 p) {
    if (p.x < 0) p.x += kWidth;
    if (p.x > kWidth) p.x -= kWidth;
    if (p.y < 0) p.y += kHeight;
    if (p.y > kHeight) p.y -= kHeight;
    return p;
}

// Where everything starts, shared by the world and its peers.
struct Layout {
    struct Item {
        std::shared_ptr<Shape2D> shape;
        Vec2 at;
        Vec2 velocity;  // bullets only
        std::uint32_t layer, mask;
        bool monitoring;
    };
    std::vector<Item> walls, bodies, bullets;

    Layout(int n_bullets, int n_bodies, bool bullets_detectable) {
        Random rng(99);
        auto random_point = [&] { return Vec2{float(rng.randf_range(0, kWidth)), float(rng.randf_range(0, kHeight))}; };
        const Vec2 wall_centres[] = {{kWidth / 2, -30}, {kWidth / 2, kHeight + 30}, {-90, kHeight / 2}, {kWidth + 30, kHeight / 2}};
        const Vec2 wall_halves[] = {{kWidth / 2, 30}, {kWidth / 2, 30}, {90, kHeight / 2}, {30, kHeight / 2}};
        for (int i = 0; i < 4; ++i) walls.push_back({Shape2D::rectangle(wall_halves[i]), wall_centres[i], {}, kWallLayer, 1, false});
        auto body_shape = Shape2D::capsule(14, 48);
        for (int i = 0; i < n_bodies; ++i) {
            const bool player = i % 2 == 0;
            bodies.push_back({body_shape, random_point(), {}, player ? 1u : 2u, (player ? 2u : 1u) | kWallLayer, true});
        }
        auto bullet_shape = Shape2D::circle(6);
        for (int i = 0; i < n_bullets; ++i) {
            Item b{bullet_shape, random_point(), {}, bullets_detectable ? 1u : 0u, 2u | kWallLayer, true};
            b.velocity = Vec2::from_angle(float(rng.randf_range(0, 6.2831853))) * 400.0f;
            bullets.push_back(b);
        }
    }
};

struct Battlefield {
    SceneTree tree;
    PhysicsWorld& world = PhysicsWorld::of(tree);
    std::vector<Node2D*> bullets;
    std::vector<Vec2> velocity;
    std::size_t reports = 0;

    Battlefield(const Layout& layout, float cell) {
        world.set_cell_size(cell);
        auto* field = tree.root()->make_child<Node2D>("field");
        auto count = [this](Area2D*) { ++reports; };
        for (const auto& w : layout.walls) {
            auto* wall = field->make_child<Area2D>("wall");
            wall->set_position(w.at);
            wall->set_shape(w.shape);
            wall->set_collision_layer(w.layer);
            wall->set_monitoring(false);
        }
        for (const auto& b : layout.bodies) {
            auto* body = field->make_child<Area2D>("body");
            body->set_position(b.at);
            body->set_shape(b.shape);
            body->set_collision_layer(b.layer);
            body->set_collision_mask(b.mask);
            body->area_entered.connect(count);
            body->area_exited.connect(count);
        }
        for (const auto& b : layout.bullets) {
            auto* bullet = field->make_child<Node2D>("bullet");
            bullet->set_position(b.at);
            auto* sensor = bullet->make_child<Area2D>("HitArea");
            sensor->set_shape(b.shape);
            sensor->set_collision_mask(b.mask);
            sensor->set_collision_layer(b.layer);
            sensor->area_entered.connect(count);
            sensor->area_exited.connect(count);
            bullets.push_back(bullet);
            velocity.push_back(b.velocity);
        }
        world.physics_step(tree, kStep);  // first contacts out of the way
    }

    void move_bullets() {
        for (std::size_t i = 0; i < bullets.size(); ++i)
            bullets[i]->set_position(wrap(bullets[i]->position() + velocity[i] * float(kStep)));
    }
    void step(bool moving) {
        if (moving) move_bullets();
        world.physics_step(tree, kStep);
    }
};

// The same areas as flat arrays: walls, then bodies, then bullets, in the world's id order.
struct FlatAreas {
    std::vector<detail::WorldShape> shape;
    std::vector<const Shape2D*> source;
    std::vector<Vec2> at, velocity;
    std::vector<std::uint32_t> layer, mask;
    std::vector<bool> monitoring;
    std::size_t first_bullet = 0;
    std::size_t reports = 0;
    // Each monitor's overlaps as last counted, and the ones found now.
    std::vector<std::vector<std::uint32_t>> contacts;
    std::vector<std::uint32_t> found;

    explicit FlatAreas(const Layout& layout) {
        auto add = [&](const Layout::Item& it) {
            source.push_back(it.shape.get());
            at.push_back(it.at);
            velocity.push_back(it.velocity);
            layer.push_back(it.layer);
            mask.push_back(it.mask);
            monitoring.push_back(it.monitoring);
            shape.push_back(detail::place_shape(*it.shape, Transform2D::translation(it.at)));
        };
        for (const auto& w : layout.walls) add(w);
        for (const auto& b : layout.bodies) add(b);
        first_bullet = at.size();
        for (const auto& b : layout.bullets) add(b);
        contacts.resize(at.size());
    }
    bool detectable(std::size_t i) const { return layer[i] != 0; }
    void move(std::size_t i) {
        at[i] = wrap(at[i] + velocity[i] * float(kStep));
        shape[i] = detail::place_shape(*source[i], Transform2D::translation(at[i]));
    }
    // Compares what a monitor found now with what it had, counting the entries and exits.
    void settle(std::size_t m) {
        std::sort(found.begin(), found.end());
        const auto& had = contacts[m];
        std::size_t a = 0, b = 0;
        while (a < had.size() || b < found.size()) {
            if (b == found.size() || (a < had.size() && had[a] < found[b])) ++reports, ++a;
            else if (a == had.size() || found[b] < had[a]) ++reports, ++b;
            else ++a, ++b;
        }
        contacts[m].assign(found.begin(), found.end());
    }
};

// Box2D's broad phase used as a careful user of it would: one tree per layer bit, so a monitor
// queries only the trees its mask names and never walks past areas it could not see, and the
// cheap bounds test before the exact shape test (the trees hand back fattened boxes).
struct Box2DPeer : FlatAreas {
    static constexpr int kBits = 32;
    std::array<std::unique_ptr<b2DynamicTree>, kBits> trees;
    // Each area's proxies, one in the tree of every bit of its layer.
    std::vector<std::vector<std::pair<int, std::int32_t>>> proxies;

    explicit Box2DPeer(const Layout& layout) : FlatAreas(layout), proxies(at.size()) {
        for (std::size_t i = 0; i < at.size(); ++i)
            for (int bit = 0; bit < kBits; ++bit)
                if (layer[i] & (1u << bit)) {
                    if (!trees[bit]) trees[bit] = std::make_unique<b2DynamicTree>();
                    proxies[i].emplace_back(bit, trees[bit]->CreateProxy(box(i), reinterpret_cast<void*>(i)));
                }
        step(false, true);
    }
    b2AABB box(std::size_t i) const {
        b2AABB b;
        b.lowerBound = {shape[i].lo.x, shape[i].lo.y};
        b.upperBound = {shape[i].hi.x, shape[i].hi.y};
        return b;
    }
    std::size_t probing = 0;
    const b2DynamicTree* querying = nullptr;
    bool QueryCallback(std::int32_t id) {
        const auto j = reinterpret_cast<std::size_t>(querying->GetUserData(id));
        // Every layer here is a single bit, so an area turns up in one queried tree only.
        if (j != probing && detail::bounds_overlap(shape[probing], shape[j]) && detail::shapes_overlap(shape[probing], shape[j]))
            found.push_back(static_cast<std::uint32_t>(j));
        return true;
    }
    void step(bool moving, bool first = false) {
        std::uint32_t moved_layers = 0;
        if (moving)
            for (std::size_t i = first_bullet; i < at.size(); ++i) {
                const Vec2 from = at[i];
                move(i);
                moved_layers |= layer[i];
                for (const auto& [bit, id] : proxies[i]) trees[bit]->MoveProxy(id, box(i), {at[i].x - from.x, at[i].y - from.y});
            }
        for (std::size_t m = 0; m < at.size(); ++m) {
            if (!monitoring[m]) continue;
            const bool moved = moving && m >= first_bullet;
            if (!first && !moved && !(mask[m] & moved_layers)) continue;
            found.clear();
            probing = m;
            const b2AABB b = box(m);
            for (int bit = 0; bit < kBits; ++bit)
                if ((mask[m] & (1u << bit)) && trees[bit]) {
                    querying = trees[bit].get();
                    trees[bit]->Query(this, b);
                }
            settle(m);
        }
    }
};

struct FlatGridPeer : FlatAreas {
    float cell;
    int cols = 0, rows = 0;
    std::vector<std::uint32_t> start, items, cursor;
    std::vector<std::uint32_t> stamp;
    std::uint32_t stamp_now = 0;

    FlatGridPeer(const Layout& layout, float cell_size) : FlatAreas(layout), cell(cell_size), stamp(at.size(), 0) {
        step(false);
    }
    int cx(float x) const { return std::clamp(int((x + 200) / cell), 0, cols - 1); }
    int cy(float y) const { return std::clamp(int((y + 200) / cell), 0, rows - 1); }
    void step(bool moving) {
        if (moving)
            for (std::size_t i = first_bullet; i < at.size(); ++i) move(i);
        cols = int((kWidth + 400) / cell) + 1;
        rows = int((kHeight + 400) / cell) + 1;
        start.assign(std::size_t(cols) * rows + 1, 0);
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (!detectable(i)) continue;
            for (int y = cy(shape[i].lo.y); y <= cy(shape[i].hi.y); ++y)
                for (int x = cx(shape[i].lo.x); x <= cx(shape[i].hi.x); ++x) ++start[std::size_t(y) * cols + x + 1];
        }
        for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        items.resize(start.back());
        cursor.assign(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (!detectable(i)) continue;
            for (int y = cy(shape[i].lo.y); y <= cy(shape[i].hi.y); ++y)
                for (int x = cx(shape[i].lo.x); x <= cx(shape[i].hi.x); ++x)
                    items[cursor[std::size_t(y) * cols + x]++] = std::uint32_t(i);
        }
        for (std::size_t m = 0; m < at.size(); ++m) {
            if (!monitoring[m]) continue;
            found.clear();
            ++stamp_now;
            const auto& s = shape[m];
            for (int y = cy(s.lo.y); y <= cy(s.hi.y); ++y)
                for (int x = cx(s.lo.x); x <= cx(s.hi.x); ++x)
                    for (std::uint32_t k = start[std::size_t(y) * cols + x]; k < start[std::size_t(y) * cols + x + 1]; ++k) {
                        const std::uint32_t j = items[k];
                        if (j == m || stamp[j] == stamp_now || !(layer[j] & mask[m])) continue;
                        stamp[j] = stamp_now;
                        if (detail::bounds_overlap(s, shape[j]) && detail::shapes_overlap(s, shape[j])) found.push_back(j);
                    }
            settle(m);
        }
    }
};

template <class Peer>
void race(benchmark::State& state, bool moving, bool bullets_detectable) {
    const Layout layout(5000, 500, bullets_detectable);
    const float cell = float(state.range(0));
    Battlefield field(layout, cell);
    Peer peer = [&] {
        if constexpr (std::is_same_v<Peer, FlatGridPeer>) return Peer(layout, cell);
        else return Peer(layout);
    }();
    // Warm: four seconds of play give every area's contact lists their room.
    for (int i = 0; i < 240; ++i) {
        field.step(true);
        peer.step(true);
    }
    field.step(moving);
    peer.step(moving);
    field.reports = 0;
    peer.reports = 0;
    std::uint64_t allocations = 0;
    bench::race(
        state,
        [&] {
            const bench::TracedRegion traced;
            const std::uint64_t before = bench::heap_allocations();
            field.step(moving);
            allocations += bench::heap_allocations() - before;
        },
        [&] { peer.step(moving); });
    const double n = double(state.iterations());
    state.counters["reports_per_step"] = double(field.reports) / n;
    state.counters["peer_reports_per_step"] = double(peer.reports) / n;
    state.counters["allocs_per_step"] = double(allocations) / n;
}

// Bullet sensors that only scan (layer 0): the bodies never see them.
void PhysicsStepMovingBullets(benchmark::State& s) { race<Box2DPeer>(s, true, false); }
void PhysicsStepAllStatic(benchmark::State& s) { race<Box2DPeer>(s, false, false); }
// Bullet sensors left on layer 1: the enemy bodies see every one that touches them.
void PhysicsStepMovingDetectableBullets(benchmark::State& s) { race<Box2DPeer>(s, true, true); }
void PhysicsStepAllStaticDetectableBullets(benchmark::State& s) { race<Box2DPeer>(s, false, true); }
void PhysicsGridMovingBullets(benchmark::State& s) { race<FlatGridPeer>(s, true, false); }
void PhysicsGridMovingDetectableBullets(benchmark::State& s) { race<FlatGridPeer>(s, true, true); }

// The argument is the grid's cell size in pixels.
BENCHMARK(PhysicsStepMovingBullets)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepAllStatic)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepMovingDetectableBullets)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepAllStaticDetectableBullets)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsGridMovingBullets)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsGridMovingDetectableBullets)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Areas leaving and joining, as a wave's monsters do: 600 bullets (each a node with its sensor,
// layer 1, among the 500 bodies and 4 walls) are taken out of the tree and put back every
// iteration, with a physics step after each, so every one reports its exits while leaving and its
// entries at the step after joining. The peer is the same tree with 600 plain nodes of the same
// make (a node with a child) in their place, taken out and put back the same way: "ratio" and
// "allocs_per_iteration" over "peer_allocs_per_iteration" show what the collision world adds.
void PhysicsAreasLeaveAndJoin(benchmark::State& state) {
    constexpr int kComing = 600;
    const Layout layout(kComing, 500, true);
    Battlefield field(layout, 64);
    Battlefield peer(Layout(0, 500, true), 64);
    std::vector<Node2D*> plain;
    for (const auto& b : layout.bullets) {
        auto* node = peer.tree.root()->get_node_as<Node2D>("field")->make_child<Node2D>("bullet");
        node->set_position(b.at);
        node->make_child<Node2D>("HitArea");
        plain.push_back(node);
    }
    std::vector<std::unique_ptr<Node>> held;
    auto leave_and_join = [&held](Battlefield& f, const std::vector<Node2D*>& nodes) {
        Node* parent = nodes.front()->parent();
        for (Node2D* n : nodes) held.push_back(n->detach());
        f.world.physics_step(f.tree, kStep);
        for (auto& n : held) parent->add_child(std::move(n));
        held.clear();
        f.world.physics_step(f.tree, kStep);
    };
    held.reserve(kComing);
    for (int i = 0; i < 3; ++i) {  // every list at its room
        leave_and_join(field, field.bullets);
        leave_and_join(peer, plain);
    }
    field.reports = 0;
    std::uint64_t allocations = 0, peer_allocations = 0;
    bench::race(
        state,
        [&] {
            const bench::TracedRegion traced;
            const std::uint64_t before = bench::heap_allocations();
            leave_and_join(field, field.bullets);
            allocations += bench::heap_allocations() - before;
        },
        [&] {
            const std::uint64_t before = bench::heap_allocations();
            leave_and_join(peer, plain);
            peer_allocations += bench::heap_allocations() - before;
        });
    const double n = double(state.iterations());
    state.counters["reports_per_iteration"] = double(field.reports) / n;
    state.counters["allocs_per_iteration"] = double(allocations) / n;
    state.counters["peer_allocs_per_iteration"] = double(peer_allocations) / n;
}
BENCHMARK(PhysicsAreasLeaveAndJoin)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A query the skills make: everything of one side within a radius of a point.
void CircleQuery(benchmark::State& state) {
    const Layout layout(5000, 500, false);
    Battlefield field(layout, 64);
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
