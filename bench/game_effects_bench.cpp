// Status effects and flying bullets at their pool caps, on one core in a Release build:
// - BM_AttachEffectsStartEnd: one frame in which 2000 attached effects (the pool's cap) start on
//   100 targets and all end again (changes made and taken back, icons none). The peer
//   BM_AttachEffectsPoolOnly takes the same 2000 effect nodes from their pool into the targets'
//   holders and hands them back without starting them: the ratio is the cost of the effects'
//   own work. Goal: the whole frame within 8 ms.
// - BM_SingleBulletsInFlight: one 60 Hz step of 1000 flying bullets (the fox pool's cap) with
//   their sensors over a field of 60 bodies. The peer BM_SingleBulletsStanding steps the same
//   bullets with their flight switched off: the ratio is the cost of the flight itself.
// Run: build/release/bench --benchmark_filter='AttachEffects|SingleBullets'
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/single_bullet.hpp"

namespace {

class Target : public game::Hitable {
public:
    Target() {
        body = make_child<game::HitRange>();
        body->set_type("enemy");
        body->set_shape(engine::Shape2D::circle(8.0f));
        holder = make_child<engine::Node2D>("AttachHolder");
        block = make_child<game::Status>(1.0, 1000.0);
        status = block;
    }
    void on_hit(engine::Node*, std::span<const game::Elements::E>, double, double) override {}
    engine::Node* effect_holder() override { return holder; }
    game::HitRange* body = nullptr;
    engine::Node2D* holder = nullptr;
    game::Status* block = nullptr;
};

struct Field {
    engine::SceneTree tree;
    game::Services services{tree};
    game::Status* caster = nullptr;
    std::vector<Target*> targets;

    explicit Field(int bodies) {
        caster = tree.root()->make_child<game::Status>(10.0, 100.0);
        for (int i = 0; i < bodies; ++i) {
            auto* t = tree.root()->make_child<Target>();
            t->set_position({static_cast<float>(i % 20) * 40.0f, static_cast<float>(i / 20) * 40.0f});
            targets.push_back(t);
        }
    }
    ~Field() { engine::message_queue().clear(); }
    void step() { tree.step(1.0 / 60.0); }
};

constexpr int kEffects = 2000;

template <bool Start>
void effects_frame(benchmark::State& state) {
    Field field(100);
    // Effects without icons or scenes, changing fields, the stat block and its resistances.
    const std::vector<const game::Effects::Row*> rows = {game::Effects::find("mark"), game::Effects::find("wet"),
                                                        game::Effects::find("gift"), game::Effects::find("dash")};
    std::vector<game::AttachEffect*> running;
    running.reserve(kEffects);
    for (auto _ : state) {
        running.clear();
        for (int i = 0; i < kEffects; ++i) {
            Target& t = *field.targets[static_cast<std::size_t>(i) % field.targets.size()];
            auto* e = game::Buff::take<game::AttachEffect>(game::Pool::ATTACH_EFFECT, t);
            if constexpr (Start) {
                const game::Effects::Row& row = *rows[static_cast<std::size_t>(i) % rows.size()];
                e->init(field.caster, row.key, row, t, 1.0);
            }
            running.push_back(e);
        }
        for (game::AttachEffect* e : running) {
            if constexpr (Start) e->recycle_self();
            else field.services.pool.recycle(game::Pool::ATTACH_EFFECT, e);
        }
        field.step();
    }
}
void BM_AttachEffectsStartEnd(benchmark::State& state) { effects_frame<true>(state); }
void BM_AttachEffectsPoolOnly(benchmark::State& state) { effects_frame<false>(state); }

template <bool Fly>
void bullets_in_flight(benchmark::State& state) {
    Field field(60);
    for (int i = 0; i < 1000; ++i) {
        auto* b = field.tree.root()->make_child<game::SingleBullet>();
        b->init(field.caster);
        b->free_count = 0;
        b->set_shape(engine::Shape2D::circle(6.0f));
        b->set_position({static_cast<float>(i % 1000), static_cast<float>(i % 500)});
        b->direction = {1.0f, 0.2f};
        b->speed = 300.0;
        b->bounce = true;
        b->bounce_max = -1;
        b->start();
        if (!Fly) b->set_process(false);
    }
    for (auto _ : state) field.step();
}
void BM_SingleBulletsInFlight(benchmark::State& state) { bullets_in_flight<true>(state); }
void BM_SingleBulletsStanding(benchmark::State& state) { bullets_in_flight<false>(state); }

}  // namespace

BENCHMARK(BM_AttachEffectsStartEnd);
BENCHMARK(BM_AttachEffectsPoolOnly);
BENCHMARK(BM_SingleBulletsInFlight);
BENCHMARK(BM_SingleBulletsStanding);
