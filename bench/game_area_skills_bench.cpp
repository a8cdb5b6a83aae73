// The two heaviest placing casts of the bosses, headless at double game speed, on one core in a
// Release build. Each iteration is one 60 Hz frame of a battle in which the skill casts a wave
// every second of game time over a field of 60 player bodies:
// - BM_BossRingFrame: "maou_balls_circle", 24 dark balls a wave, released as a ring.
// - BM_BeastFireFrame: "beast_fire", a random 9 × 9 grid (81 areas or more) at 0.06 s apart.
// The peer BM_FieldFrame steps the same field without a skill: "ratio" against it is the cost of
// the casts. Goal: a frame under 16.7 ms (counter frame_over_budget below 1). The counter
// strikes_per_bullet is the most strikes one bullet made in one frame; it must stay at 20 or
// below (an area's strike-all is spread over frames); bullets_on_field is the most bullets out
// at once.
// Run: build/release/bench --benchmark_filter='BossRing|BeastFire|FieldFrame'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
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
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/skills/skill_owner.hpp"

namespace {

class Body : public game::Hitable {
public:
    Body() {
        body = make_child<game::HitRange>();
        body->set_type("player");
        body->set_shape(engine::Shape2D::circle(12.0f));
    }
    void on_hit(engine::Node* by, std::span<const game::Elements::E>, double, double) override { ++strikes[by]; }
    game::HitRange* body = nullptr;
    static std::map<engine::Node*, int> strikes;  // per bullet, this frame
};
std::map<engine::Node*, int> Body::strikes;

class Boss : public engine::Node2D, public game::SkillOwner {
public:
    std::vector<game::HitRange*> foes;
    game::Status* block = nullptr;
    engine::Node& skill_parent() override { return *this; }
    std::string_view side() const override { return "enemy"; }
    double attack_interval() const override { return 1.0; }
    std::vector<game::HitRange*> enemies(bool) const override { return foes; }
    game::Status* skill_status() const override { return block; }
};

struct Battle {
    engine::SceneTree tree;
    game::Services services{tree};
    Boss* boss = nullptr;
    game::Skill* skill = nullptr;
    double clock = 0.0;
    int most = 0;
    std::size_t bullets = 0;  // most bullets on the field at once

    explicit Battle(const char* key) {
        auto* misc = tree.root()->make_child<engine::Node2D>("Misc");
        services.global.misc_holder = misc;
        services.global.battle_range = {100.0f, 850.0f};
        services.global.in_battle = true;
        services.global.set_speed_scale(2.0);
        tree.set_time_scale(2.0);
        boss = tree.root()->make_child<Boss>();
        boss->set_position({850.0f, 288.0f});
        boss->block = boss->make_child<game::Status>(10.0, 1000.0);
        for (int i = 0; i < 60; ++i) {
            auto* b = tree.root()->make_child<Body>();
            b->set_position({150.0f + static_cast<float>(i % 10) * 60.0f, 60.0f + static_cast<float>(i / 10) * 80.0f});
            boss->foes.push_back(b->body);
        }
        if (key) skill = game::SkillFactory::build(key, *boss);
    }
    ~Battle() { engine::message_queue().clear(); }
    void frame() {
        Body::strikes.clear();
        if (skill && clock <= 0.0) {
            engine::start(skill, skill->shoot(boss->foes.front()));
            clock = 1.0;
        }
        tree.step(1.0 / 60.0);
        clock -= 2.0 / 60.0;
        for (const auto& [bullet, n] : Body::strikes) most = std::max(most, n);
        bullets = std::max(bullets, services.global.misc_holder.get()->child_count());
    }
};

void frames(benchmark::State& state, const char* key) {
    Battle battle(key);
    for (int i = 0; i < 120; ++i) battle.frame();  // the pools warm up
    battle.most = 0;
    for (auto _ : state) battle.frame();
    state.counters["strikes_per_bullet"] = battle.most;
    state.counters["bullets_on_field"] = static_cast<double>(battle.bullets);
    state.counters["frame_over_budget"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BossRingFrame(benchmark::State& state) { frames(state, "maou_balls_circle"); }
BENCHMARK(BM_BossRingFrame);
void BM_BeastFireFrame(benchmark::State& state) { frames(state, "beast_fire"); }
BENCHMARK(BM_BeastFireFrame);
void BM_FieldFrame(benchmark::State& state) { frames(state, nullptr); }
BENCHMARK(BM_FieldFrame);

}  // namespace
