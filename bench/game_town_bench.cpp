// The town ground's generation: the noise over the region, three smoothing passes and the border
// masks, over 111 x 41 cells, as a run start and the daily map do it once. The peer fills the
// same cells of the same tile map with one tile, so the ratio says how much the generation costs
// above merely writing the map.
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4 --target bench
//   build/release/bench --benchmark_filter=Ground --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: a few milliseconds a map (well inside the to-battle wait of 1.05 s).
#include <benchmark/benchmark.h>

#include "bench/peer_timing.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene/tile_map_layer.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/services.hpp"

namespace {

void BM_GroundGeneration(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    auto* ground = tree.root()->make_child<game::GrassAndSand>(false, true);
    std::uint64_t seed = 1;
    bench::race(
        state, [&] { ground->fill_noise(seed++); },
        [&] {
            engine::TileMapLayer& map = ground->tiles();
            for (int y = game::GrassAndSand::NOISE_START.y; y < game::GrassAndSand::NOISE_END.y; ++y)
                for (int x = game::GrassAndSand::NOISE_START.x; x < game::GrassAndSand::NOISE_END.x; ++x)
                    map.set_cell({x, y}, static_cast<int>((seed + x + y) % 2) + game::GrassAndSand::GRASS_INDEX);
        });
}
BENCHMARK(BM_GroundGeneration)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
