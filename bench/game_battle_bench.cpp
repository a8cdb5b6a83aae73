// The battle scene with a full wave on the field.
//
// BM_BattleWave: the battle scene of a new run with 180 monsters let out of its three portals,
// 6 heroes on the castle's spots and the full-screen swipe striking three times a second of game
// time, stepped on the fixed 60 Hz frame. The argument is the game speed: 3 (the fastest the
// research and boosts give) against its peer 1. Counters: the mean and the 99th percentile of
// the frame time in milliseconds; `nodes`, the tree's size at the end; and `max_hits/frame`, the
// most monsters struck in one frame. A sweep of the full-screen hit strikes the monsters already
// on the field at most 20 a frame, but for half a second after each sweep its hit flag stays up
// and every monster that comes onto the field is struck as it comes: here the whole wave comes
// out of the portals in the same frame, so that frame strikes nearly all of it.
//
// Run one core, Release, median of repetitions:
//   build/release/bench --benchmark_filter=BattleWave --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/game.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/skill_factory.hpp"

namespace {

std::shared_ptr<const engine::SpriteFrames> frames() {
    auto f = std::make_shared<engine::SpriteFrames>();
    for (const char* a : {"idle", "move", "attack", "die"}) {
        f->add_animation(a, 10.0f, true);
        for (int i = 0; i < 4; ++i) f->add_frame(a, 1, {0, 0, 40, 40});
    }
    return f;
}

struct Battle {
    engine::SceneTree tree;
    game::Services services{tree};
    game::Game* game = nullptr;
    std::vector<game::Status*> blocks;
    std::vector<double> last_hp;

    // The monsters whose hit points dropped since the last call (outside the timed step).
    int struck() {
        int n = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i]->hp() < last_hp[i]) ++n;
            last_hp[i] = blocks[i]->hp();
        }
        return n;
    }

    explicit Battle(int monsters = 180) {
        game::SkillFactory::classes().remove("NormalAttack");
        game = tree.root()->make_child<game::Game>();
        tree.step(0.0);
        services.global.in_battle = true;
        game->start_game();
        game->castle().move_camera(false, 0.01);
        game->castle().status.get()->set_max_hp(1e15);
        auto f = frames();
        for (int i = 0; i < 6; ++i) {
            auto h = std::make_unique<game::Hero>();
            h->set_frames(f);
            h->character_key = "H" + std::to_string(i);
            game->castle().put_hero(std::move(h));
        }
        for (int i = 0; i < monsters; ++i) {
            auto m = std::make_unique<game::Monster>();
            m->set_frames(f);
            m->set_hit_shape(engine::Shape2D::circle(12.0f));
            auto s = std::make_unique<game::Status>(1.0, 1e12);
            s->set_type(game::C::TYPE::MONSTER);
            s->parent_type = "enemy";
            blocks.push_back(m->set_status(std::move(s)));
            last_hp.push_back(1e12);
            game->castle().add_monster(services.monster_manager.hold(std::move(m)), i % 3);
        }
        services.all_boosts.change_boost(game::Boosts::SWIPE_ALL, game::AllBoosts::Change::Set, 12.0);
        for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
    }
    ~Battle() { engine::message_queue().clear(); }
};

// Steps the battle frame after frame; the counters as told at the top.
void step_battle(benchmark::State& state, Battle& battle, int monsters) {
    std::vector<double> ms;
    battle.struck();
    int most_hits = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.tree.step(1.0 / 60.0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        most_hits = std::max(most_hits, battle.struck());
        state.ResumeTiming();
    }
    if (ms.empty()) return;
    double sum = 0.0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["us_per_monster"] = sum / static_cast<double>(ms.size()) * 1000.0 / monsters;
    state.counters["max_hits/frame"] = most_hits;
    const std::function<int(const engine::Node&)> count = [&count](const engine::Node& n) {
        int c = 1;
        for (const auto& child : n.children()) c += count(*child);
        return c;
    };
    state.counters["nodes"] = count(*battle.tree.root());
}

void BM_BattleWave(benchmark::State& state) {
    Battle battle;
    battle.services.global.set_speed_scale(static_cast<double>(state.range(0)));
    step_battle(state, battle, 180);
}
BENCHMARK(BM_BattleWave)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

// The same battle at game speed 1 with 45 to 1,440 monsters on the field: the cost of a frame
// per monster (`us_per_monster`) should stay the same from end to end (goal: within 1.5 times),
// and the 99th percentile at 1,440 within a 60 Hz frame (16.7 ms). The tree grows by about 24
// nodes a monster, and a frame walks all of them whenever any node comes or goes (a hit's
// damage number does, every frame): that walk runs out of cache from about 700 monsters on.
void BM_BattleWaveSize(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    Battle battle(monsters);
    step_battle(state, battle, monsters);
}
BENCHMARK(BM_BattleWaveSize)->Arg(45)->Arg(90)->Arg(180)->Arg(360)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);

}  // namespace
