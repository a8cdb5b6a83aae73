// A battle's fighters on the fixed 60 Hz step: 300 enemy fighters, 19 heroes and 200 minions
// walking at each other on the two shared seek areas, targeting, casting and moving, with the
// collision areas of every body. Measures the milliseconds of one whole step (fighters,
// collision reports, timers, animations) after a two-second warm-up, and the heap allocations
// made per step in that steady state ("allocs/step").
// Goal: a step inside one 120 fps frame (8.3 ms) on one desktop core in Release, and no
// allocation per step once warm. Run one core, Release, median of repetitions:
//   build/release/bench --benchmark_filter=Fighters --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/character.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"

namespace {

std::shared_ptr<const engine::SpriteFrames> fighter_frames() {
    auto f = std::make_shared<engine::SpriteFrames>();
    f->add_animation("idle", 5.0f, true);
    f->add_frame("idle", 1, {0, 0, 40, 40});
    f->add_animation("move", 10.0f, true);
    for (int i = 0; i < 4; ++i) f->add_frame("move", 1, {0, 0, 40, 40});
    for (const char* a : {"attack", "attack2", "attack3"}) {
        f->add_animation(a, 10.0f, false);
        for (int i = 0; i < 6; ++i) f->add_frame(a, 1, {0, 0, 40, 40});
    }
    f->add_animation("die", 10.0f, false);
    f->add_frame("die", 1, {0, 0, 40, 40});
    return f;
}

void BM_FightersStep(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    // Argument 0: fighters without skills (targeting and walking only), the peer of the full step.
    const bool casting = state.range(0) != 0;
    game::SkillFactory::classes().remove("NormalAttack");
    if (casting) game::SkillFactory::classes().add<game::Skill>("NormalAttack");
    auto* castle = tree.root()->make_child<game::Castle>();
    castle->left_hit_x = 50.0f;
    castle->right_hit_x = 1005.0f;
    services.global.castle = castle;
    game::SeekRange* seek[2];
    const char* sides[2] = {"player", "enemy"};
    for (int i = 0; i < 2; ++i) {
        seek[i] = tree.root()->make_child<game::SeekRange>();
        seek[i]->set_type(sides[i]);
        seek[i]->set_shape(engine::Shape2D::rectangle({600, 400}));
        seek[i]->set_position({500, 288});
    }
    const auto frames = fighter_frames();
    engine::Random rng(7);
    auto make = [&](const char* side, float x0, float x1, bool ranged) {
        auto* c = tree.root()->make_child<game::Character>();
        c->type = side;
        c->ranged = ranged;
        c->set_frames(frames);
        c->set_hit_shape(engine::Shape2D::circle(12.0f));
        auto s = std::make_unique<game::Status>(1.0, 1e12);
        s->set_type(side[0] == 'e' ? game::C::TYPE::MONSTER : game::C::TYPE::MOB);
        s->parent_type = side;
        c->set_status(std::move(s));
        c->seek_range = seek[side[0] == 'e' ? 1 : 0];
        c->set_position({static_cast<float>(rng.randf_range(x0, x1)), static_cast<float>(rng.randf_range(80, 540))});
        c->speed = 40.0;
        c->init_and_start();
        if (c->skill) c->skill->mana_cost = 0.0;
    };
    for (int i = 0; i < 19; ++i) make("player", 100, 160, true);
    for (int i = 0; i < 200; ++i) make("player", 180, 420, false);
    for (int i = 0; i < 300; ++i) make("enemy", 580, 950, false);
    for (int i = 0; i < 120; ++i) tree.step(1.0 / 60.0);  // warm-up: pools, lists, first contacts

    std::size_t allocations = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::heap_allocations();
        tree.step(1.0 / 60.0);
        allocations += bench::heap_allocations() - before;
        ++steps;
    }
    state.counters["allocs/step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
    game::SkillFactory::classes().remove("NormalAttack");
    engine::message_queue().clear();
}
BENCHMARK(BM_FightersStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
