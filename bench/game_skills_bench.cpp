// Trait values, the hot path of every shot and hit: a fighter or bullet asks its skill for a trait
// value (cached until the skill's next refresh), and a refresh or a cache miss computes one from the
// trait table. Goals, on one core in a Release build: cached lookups at 1e6 per second or better
// (under 1000 ns each) and a cold value under 100 ns; the figures below compare as a ratio to them.
// Run: build/release/bench --benchmark_filter=Trait
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/files.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"

namespace {

const game::SkillBoosts& shipped_table() {
    static const game::SkillBoosts table = [] {
        const auto& columns = game::SkillBoosts::LIST_COLUMNS;
        auto loaded = game::TraitTable::from_json(
            game::Files::load_csv(game::TraitTable::SOURCE, std::vector<std::string>(columns.begin(), columns.end())));
        return game::SkillBoosts(loaded.ok() ? std::move(*loaded) : game::TraitTable());
    }();
    return table;
}

// The keys a bullet-firing hero skill reads per shot.
const std::vector<std::string> kShotKeys = {"skill_power", "double_power", "all_damage", "size_scale", "pierce",
                                            "critical_chance", "critical_damage", "knock_back", "homing",
                                            "rebounce", "split", "explode"};

void report_goal(benchmark::State& state, double goal_ns) {
    state.counters["time_over_goal"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * goal_ns * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TraitValueCached(benchmark::State& state) {
    game::Skill skill;
    skill.use_trait_table(shipped_table());
    for (const auto& k : kShotKeys) skill.add_boost(k, 2);
    skill.refresh_boost();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(skill.skill_boost_f(kShotKeys[i]));
        if (++i == kShotKeys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    report_goal(state, 1000.0);
}
BENCHMARK(BM_TraitValueCached);

void BM_TraitValueCold(benchmark::State& state) {
    const game::SkillBoosts& table = shipped_table();
    std::size_t i = 0;
    int level = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.value(kShotKeys[i], level, 0.5));
        if (++i == kShotKeys.size()) {
            i = 0;
            level = (level + 1) & 7;
        }
    }
    state.SetItemsProcessed(state.iterations());
    report_goal(state, 100.0);
}
BENCHMARK(BM_TraitValueCold);

// A refresh after a level-up: combinations, a cleared cache and the effects walk.
void BM_TraitRefresh(benchmark::State& state) {
    game::Skill skill;
    skill.use_trait_table(shipped_table());
    for (const auto& k : kShotKeys) skill.add_boost(k, 2);
    for (auto _ : state) {
        skill.refresh_boost();
        benchmark::DoNotOptimize(skill.attach_effects().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraitRefresh);

}  // namespace
