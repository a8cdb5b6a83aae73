// The real game's frames: the executable's own set-up (the services, the start-up chain, the
// main scene and the automatic player, as `tolvane --headless` has them), stepped on the fixed
// 60 Hz frame and drawn every frame on the software canvas into a 1080x576 picture, as a machine
// without a GPU shows it. 20,000 frames (5.5 game minutes) take in the wave-end cards with their
// blurred backdrop, the settings menu (opened at frame 4,000 for 5 s) and the research screen
// (opened at frame 12,000 for 5 s).
//
// BM_RealGameFrames/0 plays a new save. /1 plays a late-game save: every hero owned, the most
// hero spots, the highest difficulty, crowded waves of many monsters, and heroes strong enough
// to hold them (the runs themselves start at wave 1, as every run does).
//
// Counters (frame = step + draw, in milliseconds): p50, p99, p99.9, max, and max_warm after the
// first 600 frames (the first ones load the main scene), split into max_warm_step_ms and
// max_warm_draw_ms (the game's step and the drawing of that frame); over_16ms, frames over a 60 Hz frame; popup_frames, frames with a popup open, and reused, those whose backdrop was put
// back as made; allocs_per_frame, heap allocations of a frame once warm (after the first 600,
// step and draw), draw_allocs_per_frame of the drawing alone, and the same total split by what the
// frame did: save_allocs_per_frame in the save_frames that saved the game, event_allocs_per_frame
// in the event_frames of a wave's events (a monster summoned or gone, the wave over, a popup
// opening or closing), quiet_allocs_per_frame in the rest, each over all warm frames;
// monsters_max and heroes, what the field held. Goals: p99 at most 8 ms and max at most 16.7 ms
// on the late-game save, and no allocation in a warm frame. Real time is the reference, so there
// is no peer. TOLVANE_ALLOC_SITES=12 prints where the quiet frames' allocations come from (see
// alloc_count.hpp).
// Run a Release build on one core, a single repetition is 20,000 frames:
//   taskset -c 2 build/release/bench --benchmark_filter=RealGameFrames
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "alloc_count.hpp"
#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/util/random.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/ui.hpp"
#include "platform/font_library.hpp"
#include "platform/renderer.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 20000;
constexpr int kWarm = 600;
constexpr int kMenuAt = 4000, kResearchAt = 12000, kOpenFor = 300;
constexpr int kPopMoving = 30;  // frames a popup takes to open or close, and a little more

// The late game, set on the save as it stands once the main scene is up: every hero owned, the
// most hero spots, the highest difficulty unlocked and chosen, crowded waves of the most monsters
// a wave holds at its size, and heroes strong enough to hold them.
void make_late(game::Services& s) {
    s.heroes.add_heroes(1000, false);
    s.building_boosts.set_value("hero_count", 12);
    game::Difficulty& d = s.difficulty;
    d.set_max_available_difficulty(d.max_difficulty());
    d.set_difficulty(std::max(0, d.max_difficulty() - 1));
    d.set_mode(game::Difficulty::CROWDED, true);
    d.monster_amount_factor = 40.0;
    s.all_boosts.add_boost(game::Boosts::ALL_SKILL_POWER, 8.0);
}

// Heroes in the tree: the castle's and the field's.
int count_heroes(const engine::Node& n) {
    int c = dynamic_cast<const game::Hero*>(&n) != nullptr;
    for (const auto& child : n.children()) c += count_heroes(*child);
    return c;
}

double at(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

void BM_RealGameFrames(benchmark::State& state) {
    const bool late = state.range(0) == 1;
    auto quiet = game::log::set_sink([](game::log::Level, std::string_view) {});
    platform::FontLibrary::register_shipped_fonts();
    std::vector<double> ms;
    double worst_step = 0.0, worst_draw = 0.0;  // the slowest warm frame's two halves
    long popup_frames = 0, reused = 0, over = 0;
    std::uint64_t allocs = 0, draw_allocs = 0, save_allocs = 0, event_allocs = 0;
    long save_frames = 0, event_frames = 0;
    int saves = 0, waves_over = 0;  // outlive the services that count into them
    int monsters_max = 0, heroes = 0;
    for (auto _ : state) {
        const fakes::TempUserDirs dirs;  // a new save every time
        engine::message_queue().clear();
        engine::global_random().set_seed(12345);
        engine::SceneTree tree;
        game::Services services(tree);
        game::register_main_scene();
        game::MainLoader::register_scenes();
        tree.root()->make_child<game::AutoPlayer>();
        (void)services.global.back_to_main(false);

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 576, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        platform::FontLibrary fonts;
        auto renderer = std::make_unique<platform::Renderer>(sdl, fonts, engine::Vec2{1080, 576}, surface);
        engine::CanvasCollector collector;
        engine::DrawList list;
        bool made_late = !late;
        game::Pop* open = nullptr;
        // What a frame did besides playing on: a save, or an event (a monster summoned or gone,
        // the wave over, a popup opening or closing).
        services.saves.save_all_signal.connect([&saves] { ++saves; });
        services.monster_manager.wave_finished.connect([&waves_over] { ++waves_over; });
        int summoned = 0, left = 0, since_pop_change = 1 << 20;
        bool had_pop = false;
        ms.clear();
        ms.reserve(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            auto* main = dynamic_cast<game::Main*>(services.global.main.get());
            if (!made_late && main) {
                make_late(services);
                made_late = true;
            }
            if (main && (f == kMenuAt || f == kResearchAt)) {
                open = main->ui().extra_popup(f == kMenuAt ? "SETTINGS" : game::BuildingBoosts::RESEARCH);
                if (open) open->pop();
            }
            if (open && (f == kMenuAt + kOpenFor || f == kResearchAt + kOpenFor)) {
                open->hide();
                open = nullptr;
            }
            std::optional<bench::TracedRegion> traced;
            if (f >= kWarm) traced.emplace(true);
            const std::uint64_t a0 = bench::heap_allocations();
            const auto t0 = std::chrono::steady_clock::now();
            tree.step(kFrame);
            const std::uint64_t a1 = bench::heap_allocations();
            const auto t_step = std::chrono::steady_clock::now();
            list.clear();
            collector.collect(tree, list);
            renderer->render(list);
            const auto t1 = std::chrono::steady_clock::now();
            const std::uint64_t a2 = bench::heap_allocations();
            if (traced) traced->stop();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (f >= kWarm && ms.back() > worst_step + worst_draw) {
                worst_step = std::chrono::duration<double, std::milli>(t_step - t0).count();
                worst_draw = ms.back() - worst_step;
            }
            const bool has_pop = main && main->ui().has_pop();
            since_pop_change = has_pop != had_pop ? 0 : since_pop_change + 1;
            const bool event = waves_over || since_pop_change < kPopMoving ||
                               services.monster_manager.summoned_count() != summoned ||
                               services.monster_manager.left() != left;
            if (traced) traced->end(!saves && !event);  // the stacks of the quiet frames
            if (f >= kWarm) {
                allocs += a2 - a0, draw_allocs += a2 - a1;
                if (saves) save_allocs += a2 - a0, ++save_frames;
                else if (event) event_allocs += a2 - a0, ++event_frames;
            }
            saves = waves_over = 0;
            summoned = services.monster_manager.summoned_count();
            left = services.monster_manager.left();
            had_pop = has_pop;
            if (has_pop) ++popup_frames;
            reused += renderer->stats().backdrops_reused;
            monsters_max = std::max(monsters_max, services.monster_manager.left());
            if (f % 600 == 599) heroes = std::max(heroes, count_heroes(*tree.root()));
        }
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        engine::message_queue().clear();
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    for (double v : ms) over += v > 1000.0 / 60.0;
    const double warm = static_cast<double>(kFrames - kWarm) * static_cast<double>(state.iterations());
    state.counters["p50_ms"] = at(sorted, 0.5);
    state.counters["p99_ms"] = at(sorted, 0.99);
    state.counters["p99.9_ms"] = at(sorted, 0.999);
    state.counters["max_ms"] = sorted.back();
    state.counters["max_warm_ms"] = *std::max_element(ms.begin() + std::min<std::size_t>(kWarm, ms.size()), ms.end());
    state.counters["max_warm_step_ms"] = worst_step;
    state.counters["max_warm_draw_ms"] = worst_draw;
    state.counters["over_16ms"] = static_cast<double>(over);
    state.counters["popup_frames"] = static_cast<double>(popup_frames);
    state.counters["reused"] = static_cast<double>(reused);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / warm;
    state.counters["draw_allocs_per_frame"] = static_cast<double>(draw_allocs) / warm;
    state.counters["save_frames"] = static_cast<double>(save_frames);
    state.counters["save_allocs_per_frame"] = static_cast<double>(save_allocs) / warm;
    state.counters["event_frames"] = static_cast<double>(event_frames);
    state.counters["event_allocs_per_frame"] = static_cast<double>(event_allocs) / warm;
    state.counters["quiet_allocs_per_frame"] = static_cast<double>(allocs - save_allocs - event_allocs) / warm;
    state.counters["monsters_max"] = monsters_max;
    state.counters["heroes"] = heroes;
    game::log::set_sink(std::move(quiet));
}
BENCHMARK(BM_RealGameFrames)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
