/*
 * Checks the physics world of a scene tree by comparing what each area holds with answers worked
 * out by hand or by testing pairs of areas directly. The tests build a scene, change it, call
 * tree.step and then compare, because queries and overlap lists answer from the last step. The
 * random scenes take their numbers from seeded generators, so a failure repeats. Some tests also
 * count entered and exited signals, so lists and reports have to agree. One test replays a whole
 * battle and compares a hash of its reports and final state with a pinned value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/area2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/util/random.hpp"

using namespace engine;

namespace {

// The area joins its parent first and gets its position, shape, layer and mask afterwards, so
// under a parent already in a tree the world meets it before it is set up. The parent owns the
// node; the returned pointer is only borrowed.
Area2D* add_area(Node* parent, const std::string& name, Vec2 pos, std::shared_ptr<Shape2D> shape,
                 std::uint32_t layer = 1, std::uint32_t mask = 1) {
    auto* a = parent->make_child<Area2D>(name);
    a->set_position(pos);
    a->set_shape(std::move(shape));
    a->set_collision_layer(layer);
    a->set_collision_mask(mask);
    return a;
}

// Keeps the input's order, so comparing two results checks order as well as content. Names stand
// for identity only while a test gives its areas different names.
std::vector<std::string> names(const std::vector<Area2D*>& areas) {
    std::vector<std::string> out;
    for (const Area2D* a : areas) out.push_back(a->name());
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(PhysicsWorld, OneWorldPerTreeMadeOnFirstUse) {
    SceneTree tree;
    // The lookup through server() must come before the first of(), which makes the world when
    // there is none and returns the same one from then on.
    EXPECT_EQ(tree.server<PhysicsWorld>(), nullptr);
    PhysicsWorld& w = PhysicsWorld::of(tree);
    EXPECT_EQ(&PhysicsWorld::of(tree), &w);
    SceneTree other;
    add_area(other.root(), "a", {}, Shape2D::circle(1));
    EXPECT_NE(other.server<PhysicsWorld>(), nullptr) << "an area entering a tree makes its world";
    EXPECT_NE(other.server<PhysicsWorld>(), &w);
    EXPECT_EQ(w.area_count(), 0u);
}

// Small enough to check by hand. Enemy and player are circles of radius 10 at x 0 and 15, and the
// wall covers y from -70 to -10. Hiding lies exactly on enemy with the same layer, so only its
// monitorable flag can keep it out of the answers.
TEST(PhysicsWorld, QueriesFilterByMaskAndMonitorableAndAnswerFromTheLastStep) {
    SceneTree tree;
    Node* root = tree.root();
    Area2D* enemy = add_area(root, "enemy", {0, 0}, Shape2D::circle(10), 2);
    Area2D* player = add_area(root, "player", {15, 0}, Shape2D::circle(10), 1);
    Area2D* hiding = add_area(root, "hiding", {0, 0}, Shape2D::circle(10), 2);
    hiding->set_monitorable(false);
    add_area(root, "wall", {0, -40}, Shape2D::rectangle({500, 30}), 128);
    PhysicsWorld& w = PhysicsWorld::of(tree);

    EXPECT_TRUE(w.areas_at_point({5, 0}).empty()) << "nothing is placed before the first step";
    tree.step(1.0 / 60);
    // The point is 5 from enemy's centre and exactly 10 from player's, so touching the rim counts
    // as a hit.
    EXPECT_EQ(names(w.areas_at_point({5, 0})), (Names{"enemy", "player"}));
    EXPECT_EQ(names(w.areas_at_point({5, 0}, 2)), Names{"enemy"});
    EXPECT_TRUE(w.areas_at_point({5, 0}, 0).empty());
    // Radius 21 plus enemy's 10 makes 31, just past the 30 between the centres, and the wall's
    // edge is 10 away. With 19 the sum is 29 and enemy drops out.
    EXPECT_EQ(names(w.areas_in_circle({-30, 0}, 21, 2 | 128)), (Names{"enemy", "wall"}));
    EXPECT_EQ(names(w.areas_in_circle({-30, 0}, 19, 2)), Names{});
    // The quarter turn makes the segment run from (15, -100) to (15, 0), player's centre. It
    // crosses the wall and passes enemy at a distance of 15, outside its radius. Without the
    // rotation it would miss the wall, and without the position it would hit enemy.
    EXPECT_EQ(names(w.areas_in_shape(*Shape2D::segment({0, 0}, {100, 0}),
                                     Transform2D::make(1.5707963267948966f, {15, -100}))),
              (Names{"player", "wall"}));
    EXPECT_TRUE(w.areas_at_point({NAN, 0}).empty());
    EXPECT_EQ(names(w.areas_in_circle({0, 0}, NAN)), Names{"enemy"}) << "a NaN radius reads as zero";

    // No step follows this move yet, so the query still finds player at its old place.
    player->set_position({500, 500});
    EXPECT_EQ(names(w.areas_at_point({5, 0}, 1)), Names{"player"}) << "moves show after the next step";
    // detach() returns the owning pointer, which is dropped here, so enemy is destroyed between
    // two steps. The next query must not reach it through what the last step stored.
    enemy->detach();
    EXPECT_TRUE(w.areas_at_point({5, 0}, 2).empty()) << "a removed area is never answered";
    tree.step(1.0 / 60);
    EXPECT_TRUE(w.areas_at_point({5, 0}, 1).empty());
    EXPECT_EQ(names(w.areas_at_point({500, 500})), Names{"player"});
}

// Random scenes of every shape kind, nested transforms, huge and far-away areas, against the
// pairwise answer, for cell sizes from far too small to far too large.
TEST(PhysicsWorld, BroadPhaseFindsExactlyWhatPairwiseTestsFind) {
    // The generator is seeded afresh for each cell size, so the three runs start from the same
    // scene and differ only in how the world divides space.
    for (float cell : {3.0f, 64.0f, 5000.0f}) {
        SceneTree tree;
        PhysicsWorld::of(tree).set_cell_size(cell);
        Random rng(1234);
        std::vector<Node2D*> parents;
        for (int i = 0; i < 4; ++i) {
            auto* p = tree.root()->make_child<Node2D>("p" + std::to_string(i));
            p->set_position({float(rng.randf_range(0, 1000)), float(rng.randf_range(0, 600))});
            p->set_rotation(float(rng.randf_range(-3, 3)));
            // The fourth parent stretches by 2 and 0.5, so a turned child under it is skewed and
            // its rectangle is no longer one in world space.
            p->set_scale(i == 3 ? Vec2{2, 0.5f} : Vec2{1.5f, 1.5f});
            parents.push_back(p);
        }
        // Several values carry more than one bit, so the filter must test bits and not equality:
        // mask 6 (bits 2 and 4) meets layer 3 (bits 1 and 2) through bit 2. Mask 0 hears nothing.
        const std::uint32_t layers[] = {1, 2, 4, 128, 3};
        const std::uint32_t masks[] = {0, 1, 2, 6, 129, PhysicsWorld::kAllLayers};
        std::vector<Area2D*> areas;
        for (int i = 0; i < 300; ++i) {
            // A few areas are huge. A circle of radius 3000 is 6000 wide, which is 2000 cells of
            // size 3 but little more than one of size 5000.
            float size = float(rng.chance(0.03) ? rng.randf_range(300, 3000) : rng.randf_range(1, 40));
            std::shared_ptr<Shape2D> shape;
            switch (rng.randi_range(0, 3)) {
                case 0: shape = Shape2D::circle(size); break;
                case 1: shape = Shape2D::rectangle({size, float(rng.randf_range(1, 40))}); break;
                case 2: shape = Shape2D::capsule(size * 0.5f, float(rng.randf_range(0, 80))); break;
                default:
                    shape = Shape2D::segment({0, 0}, Vec2::from_angle(float(rng.randf_range(0, 6.3))) * size);
                    break;
            }
            Node* parent = rng.chance(0.2) ? static_cast<Node*>(parents[rng.randi_range(0, 3)]) : tree.root();
            Vec2 pos{float(rng.randf_range(-200, 1200)), float(rng.randf_range(-200, 800))};
            // Throws a few areas far out, up to 1200 * 60 = 72000, so cell coordinates get large
            // as well.
            if (rng.chance(0.03)) pos = pos * 60.0f;
            Area2D* a = add_area(parent, "a" + std::to_string(i), pos, shape, layers[rng.randi_range(0, 4)],
                                 masks[rng.randi_range(0, 5)]);
            a->set_rotation(float(rng.randf_range(-3, 3)));
            a->set_shape_offset({float(rng.randf_range(-10, 10)), 0});
            a->set_shape_rotation(float(rng.randf_range(-1, 1)));
            a->set_monitoring(rng.chance(0.9));
            a->set_monitorable(rng.chance(0.9));
            areas.push_back(a);
        }
        std::size_t total = 0;
        for (int frame = 0; frame < 4; ++frame) {
            for (Area2D* a : areas) a->translate({float(rng.randf_range(-30, 30)), float(rng.randf_range(-30, 30))});
            tree.step(1.0 / 60);
            // Overlap is one-way: a must be monitoring, b must be monitorable and a's mask must
            // meet b's layer, while b may not hear a at all. Hence each ordered pair is tested
            // rather than each pair once.
            for (Area2D* a : areas) {
                std::vector<Area2D*> expected;
                for (Area2D* b : areas) {
                    if (b == a || !a->is_monitoring() || !b->is_monitorable()) continue;
                    if (!(a->collision_mask() & b->collision_layer())) continue;
                    if (Shape2D::overlaps(*a->shape(), a->shape_global_transform(), *b->shape(),
                                          b->shape_global_transform()))
                        expected.push_back(b);
                }
                // The held lists are expected in order of instance id, so the pairwise answer is
                // sorted the same way before the two are compared.
                std::sort(expected.begin(), expected.end(),
                          [](Area2D* x, Area2D* y) { return x->instance_id() < y->instance_id(); });
                ASSERT_EQ(names(a->overlapping_areas()), names(expected)) << a->name() << " cell " << cell;
                total += expected.size();
            }
        }
        EXPECT_GT(total, 1000u) << "the scene must overlap enough to mean something";
    }
}

namespace {

// The old hash goes in with the new value, so the same values in another order give another
// result. This is what makes the battle's hash depend on report order.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return hash64(h ^ (v + 0x9e3779b97f4a7c15ULL)); }
// The length goes in last to keep the boundary between strings: "ab" then "c" differs from "a"
// then "bc". Reading bytes as unsigned avoids sign extension above 127.
std::uint64_t mix(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = mix(h, c);
    return mix(h, s.size());
}
// Gives the exact bit pattern, so a difference in a float's last bit changes the hash. Copying the
// bytes is the defined way to read them; a pointer cast would break the aliasing rules.
std::uint64_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Bodies of two sides and bullets flying about a walled field; bullets bounce off walls and
// sometimes end on a hit, a fresh one taking their place, all from inside the reports.
class Battle : public Node {
public:
    // Only the generator is set up here. populate() has to follow before anything is spawned,
    // since field is null until then.
    explicit Battle(std::uint64_t seed) : Node("battle"), rng(seed) { set_physics_process(true); }

    std::uint64_t hash = 0;
    std::size_t events = 0;

    // The order of random draws is part of the result: one draw added, dropped or moved shifts the
    // later ones and changes the pinned hash.
    void populate() {
        field = make_child<Node2D>("field");
        const Vec2 size{1000, 576};
        // Walls are given by centre and half size, with the inner edge on the field's edge: centre
        // y -30 with half 30 covers -60 to 0.
        add_wall({size.x / 2, -30}, {size.x / 2, 30});
        add_wall({size.x / 2, size.y + 30}, {size.x / 2, 30});
        add_wall({-30, size.y / 2}, {30, size.y / 2});
        add_wall({size.x + 30, size.y / 2}, {30, size.y / 2});
        for (int i = 0; i < 60; ++i) {
            // The side follows i % 2 and the shape i % 3, so over 60 bodies each side gets ten of
            // each shape.
            const bool player = i % 2 == 0;
            std::shared_ptr<Shape2D> shape = i % 3 == 0   ? Shape2D::circle(float(rng.randf_range(8, 24)))
                                             : i % 3 == 1 ? Shape2D::capsule(10, 40)
                                                          : Shape2D::rectangle({12, 20});
            // Each side's mask is the other side's layer, so bodies hear only opposing bodies.
            // Their masks lack 128, so they pass through walls and turn back only at the limits in
            // physics_process.
            Area2D* body = spawn("body" + std::to_string(i), shape, player ? 1 : 2, player ? 2 : 1, 40);
            body->set_rotation(float(rng.randf_range(0, 6.28)));
        }
        for (int i = 0; i < 150; ++i) spawn_bullet();
    }

protected:
    void physics_process(double delta) override {
        // Freed bullets leave an empty weak handle. They must go before the loop below, which uses
        // get() without checking it.
        std::erase_if(movers, [](const Mover& m) { return !m.area.valid(); });
        // No report may arrive during this loop, because one can lead to spawn(), which appends to
        // movers and may move its storage while m still refers to it.
        for (Mover& m : movers) {
            Area2D* a = m.area.get();
            Vec2 p = a->position() + m.velocity * float(delta);
            // The limits lie 80 outside the field, 20 past the walls' outer edges. The overshoot
            // is kept and undone by the next step: a bullet moving 5 a step goes from 1078 to
            // 1082, turns, and is back at 1077.
            if (p.x < -80 || p.x > 1080) m.velocity.x = -m.velocity.x;
            if (p.y < -80 || p.y > 656) m.velocity.y = -m.velocity.y;
            a->set_position(p);
            a->rotate(0.01f);
        }
    }

private:
    struct Mover {
        // Weak because the tree owns the area and a hit bullet is freed while its entry is still
        // in movers.
        Weak<Area2D> area;
        Vec2 velocity;
    };

    // The child count is read before the wall is added, so the names run from wall0 to wall3.
    // Walls neither monitor nor connect a handler, so contacts with them are reported by bullets
    // alone.
    void add_wall(Vec2 centre, Vec2 half) {
        Area2D* wall = field->make_child<Area2D>("wall" + std::to_string(field->child_count()));
        wall->set_position(centre);
        wall->set_shape(Shape2D::rectangle(half));
        wall->set_collision_layer(128);
        wall->set_monitoring(false);
    }

    // Draws x, y and then the angle. Braced lists are evaluated left to right, so x comes before y
    // on any compiler, which the pinned hash relies on.
    Area2D* spawn(const std::string& name, std::shared_ptr<Shape2D> shape, std::uint32_t layer, std::uint32_t mask,
                  float speed) {
        Area2D* a = field->make_child<Area2D>(name);
        a->set_position({float(rng.randf_range(0, 1000)), float(rng.randf_range(0, 576))});
        a->set_shape(std::move(shape));
        a->set_collision_layer(layer);
        a->set_collision_mask(mask);
        a->area_entered.connect(a, [this, a](Area2D* o) { record(a, o, '+'); });
        a->area_exited.connect(a, [this, a](Area2D* o) { record(a, o, '-'); });
        movers.push_back({a, Vec2::from_angle(float(rng.randf_range(0, 6.28))) * speed});
        return a;
    }

    // Layer 0 meets no mask, so nothing hears a bullet; it listens to one side and to the walls.
    // About half of the bullets share one circle object, the others get a segment of their own.
    void spawn_bullet() {
        const bool player = rng.chance(0.5);
        std::shared_ptr<Shape2D> shape =
            rng.chance(0.5) ? bullet_circle : Shape2D::segment({-6, 0}, {6, 0});
        Area2D* b = spawn("bullet" + std::to_string(next_bullet++), shape, 0, (player ? 2 : 1) | 128, 300);
        b->area_entered.connect(b, [this, b](Area2D* o) { on_bullet_hit(b, o); });
    }

    void on_bullet_hit(Area2D* bullet, Area2D* other) {
        if (other->collision_layer() == 128) {
            // The entry is searched for because erasing from movers shifts the rest, so a stored
            // index would go stale. Reversing the whole velocity sends the bullet back the way it
            // came.
            for (Mover& m : movers)
                if (m.area.get() == bullet) m.velocity = -m.velocity;
            return;
        }
        // The queued check comes first so that a bullet hitting two bodies in one step is replaced
        // once and makes no further draw. Of the other body hits, about half let the bullet fly
        // on.
        if (bullet->is_queued_for_deletion() || !rng.chance(0.5)) return;
        // Deletion is queued because the bullet's own signal is still running this handler.
        bullet->queue_free();
        spawn_bullet();
    }

    // Mixes in the step number and then text such as "bullet3+wall0", so a report that comes a
    // step late changes the hash even when the order stays the same.
    void record(Area2D* monitor, Area2D* other, char kind) {
        ++events;
        hash = mix(hash, tree()->physics_frame_count());
        hash = mix(hash, monitor->name() + kind + other->name());
    }

    Random rng;
    Node2D* field = nullptr;
    std::vector<Mover> movers;
    std::shared_ptr<Shape2D> bullet_circle = Shape2D::circle(4);
    int next_bullet = 0;
};

struct BattleResult {
    std::uint64_t hash;
    std::size_t events;
};

BattleResult run_battle(std::uint64_t seed, int frames) {
    SceneTree tree;
    auto* battle = tree.root()->make_child<Battle>(seed);
    battle->populate();
    for (int i = 0; i < frames; ++i) tree.step(1.0 / 60);
    std::uint64_t h = battle->hash;
    // Adds the final state to the report hash, so a drift in position that caused no report still
    // shows. The cast holds because add_wall and spawn put only areas under field.
    for (const auto& child : battle->find_child("field")->children()) {
        auto* a = static_cast<Area2D*>(child.get());
        h = mix(h, a->name());
        h = mix(h, bits(a->position().x));
        h = mix(h, bits(a->position().y));
        h = mix(h, a->overlapping_areas().size());
    }
    return {h, battle->events};
}

}  // namespace

// The second run catches results that depend on leftover state or on memory addresses. Seed 8
// shows that the hash reacts to the battle, as a constant one would pass the other checks.
TEST(PhysicsWorld, SeededBattleReplaysToThePinnedHash) {
    BattleResult first = run_battle(7, 1000);
    BattleResult second = run_battle(7, 1000);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.events, second.events);
    EXPECT_GT(first.events, 2000u) << "the battle must collide enough to mean something";
    EXPECT_NE(run_battle(8, 1000).hash, first.hash);
    // Changes only with a deliberate change of report order, placement or the battle itself.
    EXPECT_EQ(first.hash, 0x22bc4b8818911986ULL) << std::hex << first.hash << std::dec << " events " << first.events;
}

// The world looks again only where something changed: whatever changes between steps (a few
// areas or a parent moving, a shared shape resized, settings switched, nothing at all), what
// every area holds must still be exactly what pairwise tests find.
TEST(PhysicsWorld, PartialChangesBetweenStepsKeepEveryOverlapExact) {
    SceneTree tree;
    PhysicsWorld::of(tree).set_cell_size(32);
    Random rng(77);
    std::vector<Node2D*> parents;
    for (int i = 0; i < 3; ++i) {
        auto* p = tree.root()->make_child<Node2D>("p" + std::to_string(i));
        p->set_position({float(rng.randf_range(0, 400)), float(rng.randf_range(0, 300))});
        parents.push_back(p);
    }
    // Six shapes serve 200 areas, about 33 each, so resizing one reaches many areas on which no
    // setter was called.
    std::vector<std::shared_ptr<Shape2D>> shapes;
    for (int i = 0; i < 6; ++i) {
        shapes.push_back(i % 2 ? Shape2D::circle(float(rng.randf_range(4, 30)))
                               : Shape2D::rectangle({float(rng.randf_range(4, 30)), float(rng.randf_range(4, 30))}));
    }
    const std::uint32_t layers[] = {0, 1, 2, 3};
    std::vector<Area2D*> areas;
    for (int i = 0; i < 200; ++i) {
        Node* parent = rng.chance(0.3) ? static_cast<Node*>(parents[rng.randi_range(0, 2)]) : tree.root();
        Area2D* a = add_area(parent, "a" + std::to_string(i), {float(rng.randf_range(0, 500)), float(rng.randf_range(0, 400))},
                             shapes[rng.randi_range(0, 5)], layers[rng.randi_range(0, 3)], std::uint32_t(rng.randi_range(0, 3)));
        areas.push_back(a);
    }
    auto pick = [&] { return areas[static_cast<std::size_t>(rng.randi_range(0, 199))]; };
    std::size_t total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Frame 0 lands in the still case but is the first step, when everything is new; the first
        // step with nothing changed is frame 6. Over 60 frames each case comes up ten times.
        switch (frame % 6) {
            case 0: break;  // nothing changes
            case 1:
                for (int k = 0; k < 10; ++k) pick()->translate({float(rng.randf_range(-40, 40)), float(rng.randf_range(-40, 40))});
                break;
            // Moves the children in the world while their own positions stay as they were.
            case 2: parents[rng.randi_range(0, 2)]->translate({float(rng.randf_range(-30, 30)), 0}); break;
            case 3: shapes[rng.randi_range(0, 5)]->set_radius(float(rng.randf_range(2, 40))); break;
            case 4:
                // Each pick() is a new draw, so the four settings usually land on four different
                // areas. Switching monitoring off must empty what the area held, and switching
                // monitorable off must remove it from the lists of others.
                pick()->set_monitoring(rng.chance(0.5));
                pick()->set_monitorable(rng.chance(0.5));
                pick()->set_collision_layer(layers[rng.randi_range(0, 3)]);
                pick()->set_collision_mask(std::uint32_t(rng.randi_range(0, 3)));
                break;
            default:
                pick()->set_shape(shapes[rng.randi_range(0, 5)]);
                pick()->set_shape_offset({float(rng.randf_range(-10, 10)), 0});
                shapes[rng.randi_range(0, 5)]->set_half_extents({float(rng.randf_range(2, 40)), 8});
                break;
        }
        tree.step(1.0 / 60);
        // Looks at areas that were left alone too, since a neighbour's change can give or take an
        // overlap.
        for (Area2D* a : areas) {
            std::vector<Area2D*> expected;
            for (Area2D* b : areas) {
                if (b == a || !a->is_monitoring() || !b->is_monitorable()) continue;
                if (!(a->collision_mask() & b->collision_layer())) continue;
                if (Shape2D::overlaps(*a->shape(), a->shape_global_transform(), *b->shape(), b->shape_global_transform()))
                    expected.push_back(b);
            }
            std::sort(expected.begin(), expected.end(),
                      [](Area2D* x, Area2D* y) { return x->instance_id() < y->instance_id(); });
            ASSERT_EQ(names(a->overlapping_areas()), names(expected)) << a->name() << " frame " << frame;
            total += expected.size();
        }
    }
    EXPECT_GT(total, 2000u) << "the scene must overlap enough to mean something";
}

// Waves come and go: areas leave (some dropped for good) and join again in any order, so the
// world's list is reordered, merged and renumbered every step. What every area holds must stay
// exactly what pairwise tests find, and what it was told (entries minus exits) must be it.
TEST(PhysicsWorld, AreasLeavingAndJoiningKeepEveryOverlapExact) {
    std::unordered_map<const Area2D*, int> told;  // outlives the tree, whose teardown still reports
    SceneTree tree;
    Random rng(31);
    auto shape = Shape2D::circle(24);
    std::vector<Area2D*> in;
    std::vector<std::unique_ptr<Node>> out;
    // The handlers stay connected while an area is out of the tree, so its balance carries on when
    // it joins again. It should stand at 0 as long as the area is out.
    auto count = [&](Area2D* a) {
        a->area_entered.connect(a, [&, a](Area2D*) { ++told[a]; });
        a->area_exited.connect(a, [&, a](Area2D*) { --told[a]; });
    };
    int made = 0;
    auto make = [&] {
        const std::string name = "a" + std::to_string(made++);
        Area2D* a = add_area(tree.root(), name, {float(rng.randf_range(0, 300)), float(rng.randf_range(0, 200))}, shape,
                             std::uint32_t(rng.randi_range(1, 3)), std::uint32_t(rng.randi_range(1, 3)));
        count(a);
        in.push_back(a);
    };
    for (int i = 0; i < 120; ++i) make();
    std::size_t total = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const int leaving = rng.randi_range(0, 15);
        for (int k = 0; k < leaving && !in.empty(); ++k) {
            const auto at = static_cast<std::size_t>(rng.randi_range(0, int(in.size()) - 1));
            Area2D* a = in[at];
            in.erase(in.begin() + static_cast<std::ptrdiff_t>(at));
            // The area's own exits must be reported by the time detach() returns, not at the next
            // step. The returned pointer keeps the area alive for the checks below.
            std::unique_ptr<Node> node = a->detach();
            ASSERT_FALSE(a->has_overlapping_areas());
            ASSERT_EQ(told[a], 0) << a->name() << " heard its own overlaps end";
            // Unless it is moved into out, the node is destroyed at the end of this pass. Its
            // entry goes too, so an area later made at the same address starts afresh.
            if (rng.chance(0.2)) told.erase(a);  // gone for good
            else out.push_back(std::move(node));
        }
        const int joining = rng.randi_range(0, 15);
        // An area that left just above can be drawn here, so some leave and return between two
        // steps.
        for (int k = 0; k < joining && !out.empty(); ++k) {
            const auto at = static_cast<std::size_t>(rng.randi_range(0, int(out.size()) - 1));
            auto* a = static_cast<Area2D*>(tree.root()->add_child(std::move(out[at])));
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
            // The place is set after joining, so the step has to use where the area is by then.
            a->set_position({float(rng.randf_range(0, 300)), float(rng.randf_range(0, 200))});
            in.push_back(a);
        }
        if (rng.chance(0.3)) make();
        tree.step(1.0 / 60);
        ASSERT_EQ(PhysicsWorld::of(tree).area_count(), in.size());
        for (Area2D* a : in) {
            std::vector<Area2D*> expected;
            for (Area2D* b : in) {
                // The monitoring and monitorable flags are not looked at because this test leaves
                // them at their defaults.
                if (b == a || !(a->collision_mask() & b->collision_layer())) continue;
                const Transform2D at_a = a->shape_global_transform(), at_b = b->shape_global_transform();
                if (Shape2D::overlaps(*a->shape(), at_a, *b->shape(), at_b)) expected.push_back(b);
            }
            // Leaving and joining shuffle the list, so it is no longer in order of id and the sort
            // is essential here.
            std::sort(expected.begin(), expected.end(),
                      [](Area2D* x, Area2D* y) { return x->instance_id() < y->instance_id(); });
            ASSERT_EQ(names(a->overlapping_areas()), names(expected)) << a->name() << " frame " << frame;
            // Catches a doubled or lost report even when the held list is right: two entries for
            // one overlap give 2 against 1.
            ASSERT_EQ(told[a], int(expected.size())) << a->name() << " frame " << frame;
            total += expected.size();
        }
    }
    EXPECT_GT(total, 1000u) << "the scene must overlap enough to mean something";
}

// Areas in flight as bullets fly: most steps they only move (often across several cells), some
// steps some turn or grow, under parents that move too, while a thin layer of walls grows past
// the size at which it is kept as a plain list and shrinks back. Every step what each area holds
// must be what pairwise tests find, and what it was told (entries minus exits) must be just that.
TEST(PhysicsWorld, AreasInFlightKeepEveryOverlapAndEveryReportExact) {
    // Speeds reach 45 a step, nearly three cells of 16 but less than one of 64.
    for (float cell : {16.0f, 64.0f}) {
        std::unordered_map<const Area2D*, int> told;  // outlives the tree, whose teardown still reports
        SceneTree tree;
        PhysicsWorld::of(tree).set_cell_size(cell);
        Random rng(2027);
        auto listen = [&](Area2D* a) {
            a->area_entered.connect(a, [&, a](Area2D*) { ++told[a]; });
            a->area_exited.connect(a, [&, a](Area2D*) { --told[a]; });
        };
        std::vector<Node2D*> parents;
        for (int i = 0; i < 3; ++i) {
            auto* p = tree.root()->make_child<Node2D>("p" + std::to_string(i));
            p->set_position({float(rng.randf_range(0, 400)), float(rng.randf_range(0, 300))});
            // Under the turned parent, a straight flight in local space runs at a slant through
            // the world.
            if (i == 2) p->set_rotation(0.7f);
            parents.push_back(p);
        }
        std::vector<Area2D*> flying, walls;
        std::vector<Vec2> velocity;
        for (int i = 0; i < 160; ++i) {
            std::shared_ptr<Shape2D> shape;
            switch (i % 4) {
                case 0: shape = Shape2D::circle(float(rng.randf_range(2, 20))); break;
                case 1: shape = Shape2D::capsule(float(rng.randf_range(2, 10)), float(rng.randf_range(10, 50))); break;
                case 2: shape = Shape2D::rectangle({float(rng.randf_range(2, 20)), float(rng.randf_range(2, 20))}); break;
                default: shape = Shape2D::segment({-8, 0}, {8, float(rng.randf_range(-8, 8))}); break;
            }
            Node* parent = rng.chance(0.3) ? static_cast<Node*>(parents[rng.randi_range(0, 2)]) : tree.root();
            Area2D* a = add_area(parent, "f" + std::to_string(i), {float(rng.randf_range(0, 600)), float(rng.randf_range(0, 400))},
                                 shape, std::uint32_t(rng.randi_range(0, 2)), std::uint32_t(rng.randi_range(0, 15)));
            if (rng.chance(0.3)) a->set_rotation(float(rng.randf_range(-3, 3)));
            listen(a);
            flying.push_back(a);
            velocity.push_back(Vec2::from_angle(float(rng.randf_range(0, 6.3))) * float(rng.randf_range(1, 45)));
        }
        // Walls have layer 8 and mask 1, so they hear fliers on layer 1 but not one another.
        // Numbering by count keeps names distinct because removals start only after the last wall
        // is added.
        auto add_wall = [&] {
            Area2D* w = add_area(tree.root(), "w" + std::to_string(walls.size()),
                                 {float(rng.randf_range(0, 600)), float(rng.randf_range(0, 400))},
                                 Shape2D::rectangle({float(rng.randf_range(20, 200)), float(rng.randf_range(5, 30))}), 8, 1);
            listen(w);
            walls.push_back(w);
        };
        for (int i = 0; i < 6; ++i) add_wall();
        std::size_t total = 0;
        for (int frame = 0; frame < 48; ++frame) {
            // Velocity is per step here, with no delta, and the limits apply in the parent's
            // space.
            for (std::size_t i = 0; i < flying.size(); ++i) {
                Vec2 p = flying[i]->position() + velocity[i];
                if (p.x < -50 || p.x > 650) velocity[i].x = -velocity[i].x;
                if (p.y < -50 || p.y > 450) velocity[i].y = -velocity[i].y;
                flying[i]->set_position(p);
            }
            // The differing periods leave some steps with plain movement and pile changes up on
            // others: frame 10 moves a parent, turns ten areas and adds a wall.
            if (frame % 5 == 0) parents[rng.randi_range(0, 2)]->translate({float(rng.randf_range(-20, 20)), 0});
            if (frame % 7 == 3)
                for (int k = 0; k < 10; ++k) flying[rng.randi_range(0, 159)]->rotate(float(rng.randf_range(-1, 1)));
            if (frame % 11 == 5) flying[rng.randi_range(0, 159)]->set_scale({1.5f, 0.75f});
            if (frame % 13 == 7) flying[rng.randi_range(0, 159)]->shape()->set_radius(float(rng.randf_range(2, 20)));
            // The walls: 6, up to 10 past the list's size, and back again.
            if (frame >= 10 && frame < 14) add_wall();
            if (frame >= 30 && frame < 34) {
                walls.back()->detach();  // reports its exits as it goes
                told.erase(walls.back());
                walls.pop_back();
            }
            tree.step(1.0 / 60);
            std::vector<Area2D*> all = flying;
            all.insert(all.end(), walls.begin(), walls.end());
            for (Area2D* a : all) {
                std::vector<Area2D*> expected;
                for (Area2D* b : all) {
                    if (b == a || !(a->collision_mask() & b->collision_layer())) continue;
                    if (Shape2D::overlaps(*a->shape(), a->shape_global_transform(), *b->shape(), b->shape_global_transform()))
                        expected.push_back(b);
                }
                std::sort(expected.begin(), expected.end(),
                          [](Area2D* x, Area2D* y) { return x->instance_id() < y->instance_id(); });
                ASSERT_EQ(names(a->overlapping_areas()), names(expected)) << a->name() << " frame " << frame << " cell " << cell;
                ASSERT_EQ(told[a], int(expected.size())) << a->name() << " frame " << frame << " cell " << cell;
                total += expected.size();
            }
        }
        EXPECT_GT(total, 1500u) << "the scene must overlap enough to mean something";
    }
}
