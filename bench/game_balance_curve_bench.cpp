// The balance curve: a new save played for several game hours by the headless game with the
// spending player (it picks every trait and, between runs, buys what a plain player would), to
// see whether the game's numbers let a player progress. It prints one row per run: when it
// ended, the wave it reached, the best wave so far, what it earned, and what was bought in the
// town before it; the counters give the last run's and the best wave.
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF && cmake --build build/release --target bench
//   TOLVANE_BALANCE_HOURS=3 TOLVANE_BALANCE_SEED=1 build/release/bench --benchmark_filter=BalanceCurve
// A debug build plays a few game minutes only, as a smoke test.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/devtools/headless_game.hpp"
#include "game/devtools/spending_player.hpp"
#include "game/services.hpp"
#include "game/ui/ui.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

double env_number(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const double n = std::strtod(v, &end);
    return *end == '\0' && n > 0.0 ? n : fallback;
}

struct Row {
    int run = 0;
    std::string result;
    double minutes = 0.0;
    int wave = 0;
    int best = 0;
    double gold = 0.0, paper = 0.0, scrolls = 0.0, ruby = 0.0;
    int levels = 0, research = 0, heroes = 0, traits = 0;
};

void BM_BalanceCurve(benchmark::State& state) {
#ifdef NDEBUG
    const double hours = env_number("TOLVANE_BALANCE_HOURS", 3.0);
#else
    const double hours = env_number("TOLVANE_BALANCE_HOURS", 0.05);
#endif
    const auto seed = static_cast<std::uint64_t>(env_number("TOLVANE_BALANCE_SEED", 1.0));
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    std::vector<Row> rows;
    for (auto _ : state) {
        rows.clear();
        const fakes::TempUserDirs dirs;  // a new save
        game::HeadlessGame game({seed, true});
        const game::SpendingPlayer& buyer = *game.spender();
        game::Main* hooked = nullptr;
        engine::ScopedConnection link;
        const long frames = static_cast<long>(hours * 3600.0 * 60.0);
        for (long f = 0; f < frames; ++f) {
            game.step();
            auto* main = dynamic_cast<game::Main*>(game.services().global.main.get());
            if (main && main != hooked) {
                hooked = main;
                link = main->ui().summary_requested.connect([&](const std::string& title, bool retreat) {
                    const game::Difficulty& d = game.services().difficulty;
                    auto earned = [&d](const char* key) {
                        const auto it = d.currency_record.find(key);
                        return it == d.currency_record.end() ? 0.0 : it->second;
                    };
                    Row r;
                    r.run = static_cast<int>(rows.size()) + 1;
                    r.result = retreat ? "retreat" : title;
                    r.minutes = static_cast<double>(game.frames()) / 3600.0;
                    r.wave = d.wave();
                    r.best = d.max_reached_wave;
                    r.gold = earned("gold");
                    r.paper = earned("paper");
                    r.scrolls = earned("hero_coin");
                    r.ruby = earned("ruby");
                    r.levels = buyer.building_levels();
                    r.research = buyer.research_learned();
                    r.heroes = buyer.heroes_summoned();
                    r.traits = buyer.traits_picked();
                    rows.push_back(r);
                });
            }
        }
    }
    game::log::set_sink(std::move(quiet));

    std::printf("\n| run | ended at (game min) | result | wave | best | gold | paper | scrolls | ruby | levels bought | research | heroes | traits |\n");
    std::printf("|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    Row before;
    for (const Row& r : rows) {
        // Purchases are made in the town before the run; the ones shown came since the last run ended.
        std::printf("| %d | %.0f | %s | %d | %d | %.0f | %.0f | %.0f | %.0f | %d | %d | %d | %d |\n", r.run, r.minutes, r.result.c_str(), r.wave,
                    r.best, r.gold, r.paper, r.scrolls, r.ruby, r.levels - before.levels, r.research - before.research,
                    r.heroes - before.heroes, r.traits - before.traits);
        before = r;
    }
    std::fflush(stdout);
    state.counters["runs"] = static_cast<double>(rows.size());
    state.counters["best_wave"] = rows.empty() ? 0 : rows.back().best;
    state.counters["last_wave"] = rows.empty() ? 0 : rows.back().wave;
    state.counters["game_hours"] = hours;
}
BENCHMARK(BM_BalanceCurve)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
