// Monsters on the fixed 60 Hz step and through their pools.
//
// BM_MonstersStep: 300 enemy fighters (the "Crowded" cap of 180 plus split copies) idle on the
// field; with argument 1 each is a Monster carrying two timed specials ("dash" and "rampage",
// each a repeating timer) and the rampage clock; argument 0 is the peer: the same number of plain
// fighters. Measures the milliseconds of one whole step after a forty-second warm-up and the heap
// allocations per step. Goal: the monster step within 1.2× its peer and no allocation per step.
//
// BM_MonsterWave: a 120-monster wave taken from the kind's pool, started, and recycled back into
// it, one wave per iteration; "allocs/wave" counts the allocations of every wave after the first.
// Goal: no allocation once the pool holds a whole wave.
//
// Run one core, Release, median of repetitions:
//   build/release/bench --benchmark_filter=Monster --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/skills/skill_factory.hpp"

#include "alloc_count.hpp"

namespace {

std::shared_ptr<const engine::SpriteFrames> monster_frames() {
    auto f = std::make_shared<engine::SpriteFrames>();
    f->add_animation("idle", 5.0f, true);
    f->add_frame("idle", 1, {0, 0, 40, 40});
    f->add_animation("move", 10.0f, true);
    for (int i = 0; i < 4; ++i) f->add_frame("move", 1, {0, 0, 40, 40});
    f->add_animation("attack", 10.0f, false);
    for (int i = 0; i < 6; ++i) f->add_frame("attack", 1, {0, 0, 40, 40});
    f->add_animation("die", 10.0f, false);
    f->add_frame("die", 1, {0, 0, 40, 40});
    return f;
}

struct Field {
    engine::SceneTree tree;
    game::Services services{tree};
    game::SeekRange* seek = nullptr;
    std::shared_ptr<const engine::SpriteFrames> frames = monster_frames();

    Field() {
        game::SkillFactory::classes().remove("NormalAttack");
        auto* castle = tree.root()->make_child<game::Castle>();
        castle->left_hit_x = 50.0f;
        castle->right_hit_x = 1005.0f;
        services.global.castle = castle;
        seek = tree.root()->make_child<game::SeekRange>();
        seek->set_type("enemy");
        seek->set_shape(engine::Shape2D::rectangle({600, 400}));
        seek->set_position({500, 288});
        services.difficulty.set_difficulty(5);
    }
    ~Field() { engine::message_queue().clear(); }

    template <class T>
    void dress(T& c, engine::Random& rng) {
        c.type = "enemy";
        c.moveable = false;
        if (!c.status.get()) {
            auto s = std::make_unique<game::Status>(1.0, 1e12);
            s->set_type(game::C::TYPE::MONSTER);
            s->parent_type = "enemy";
            c.set_status(std::move(s));
        }
        c.seek_range = seek;
        c.set_position({static_cast<float>(rng.randf_range(580, 950)), static_cast<float>(rng.randf_range(80, 540))});
    }
    template <class T>
    std::unique_ptr<T> body() {
        auto c = std::make_unique<T>();
        c->set_frames(frames);
        c->set_hit_shape(engine::Shape2D::circle(12.0f));
        return c;
    }
};

void BM_MonstersStep(benchmark::State& state) {
    Field field;
    const bool monsters = state.range(0) != 0;
    engine::Random rng(7);
    for (int i = 0; i < 300; ++i) {
        if (monsters) {
            auto m = field.body<game::Monster>();
            m->buffs = {{"dash", 1.0}, {"rampage", 1.0}};
            field.dress(*m, rng);
            field.tree.root()->add(std::move(m))->init_and_start();
        } else {
            auto c = field.body<game::Character>();
            field.dress(*c, rng);
            field.tree.root()->add(std::move(c))->init_and_start();
        }
    }
    // Forty seconds: the crowd casts in step, dash every 9 s and rampage every 12 s, and the two
    // first come together at 36 s; from then on the effects' pool holds all it ever needs at once.
    for (int i = 0; i < 2400; ++i) field.tree.step(1.0 / 60.0);

    std::uint64_t allocations = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::heap_allocations();
        {
            const bench::TracedRegion traced;
            field.tree.step(1.0 / 60.0);
        }
        allocations += bench::heap_allocations() - before;
        ++steps;
    }
    state.counters["allocs/step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_MonstersStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MonsterWave(benchmark::State& state) {
    Field field;
    game::Pool& pool = field.services.pool;
    // The kind's pool belongs to the wave composition; the art gives its scene.
    engine::scenes().add("MonsterSlime", [&field] { return field.body<game::Monster>(); });
    engine::Random rng(11);
    std::vector<game::Monster*> wave;
    wave.reserve(120);
    auto run_wave = [&] {
        wave.clear();
        for (int i = 0; i < 120; ++i) {
            auto m = pool.create_as<game::Monster>("slime");
            m->can_recycle = true;
            m->character_key = "slime";
            m->buffs = {{"dash", 1.0}, {"rampage", 1.0}};
            field.dress(*m, rng);
            game::Monster* placed = field.tree.root()->add(std::move(m));
            placed->init_and_start();
            wave.push_back(placed);
        }
        field.tree.step(1.0 / 60.0);
        for (game::Monster* m : wave) m->recycle_self();
        field.tree.step(1.0 / 60.0);
    };
    run_wave();  // fills the pool and every scratch list
    std::uint64_t allocations = 0;
    std::int64_t waves = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::heap_allocations();
        {
            const bench::TracedRegion traced;
            run_wave();
        }
        allocations += bench::heap_allocations() - before;
        ++waves;
    }
    engine::scenes().remove("MonsterSlime");
    state.counters["allocs/wave"] = waves ? static_cast<double>(allocations) / static_cast<double>(waves) : 0.0;
}
BENCHMARK(BM_MonsterWave)->Unit(benchmark::kMillisecond);

}  // namespace
