// The pool stress scene of test mode as a benchmark: every frame 5000 × dt falling sprites are
// taken from a pool capped at 5000 and each goes back to it when it has fallen. The figure is the
// frame time of a warmed-up scene (about 4,600 sprites alive, 83 taken and 83 returned a frame),
// raced against the same scene making and freeing every sprite instead of pooling it.
// Run a Release build on one core and read the median of several repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4 --target bench
//   build-rel/bench --benchmark_filter=Devtools --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Goal: a frame well under 16 ms with the pool hit rate above 0.95 once warm, and the pooled
// scene no slower than the unpooled one (ratio at most 1).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/peer_timing.hpp"
#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/util/random.hpp"
#include "game/core/pool.hpp"
#include "game/devtools/sprites_test.hpp"
#include "game/services.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The peer: the same fall and drift, freed at the bottom instead of pooled.
class FreeSprite : public engine::Sprite2D {
public:
    FreeSprite() : engine::Sprite2D("FreeSprite") {}
    void start(engine::Vec2 p, engine::Random& rng) {
        set_position({p.x + static_cast<float>(rng.randf_range(-50.0, 50.0)), p.y});
        x_diff_ = 1000.0f - position().x;
        set_process(true);
    }

protected:
    void process(double delta) override {
        const float dt = static_cast<float>(delta);
        set_position(position() + engine::Vec2{x_diff_ * dt, 600.0f * dt});
        if (position().y > 600.0f) queue_free();
    }

private:
    float x_diff_ = 0.0f;
};

class FreeSprites : public engine::Node2D {
public:
    FreeSprites() : engine::Node2D("FreeSprites") { rng_.set_seed(1); set_process(true); }

protected:
    void process(double delta) override {
        owed_ += game::SpritesTest::SIZE * delta;
        const int n = static_cast<int>(owed_);
        owed_ -= n;
        for (int i = 0; i < n; ++i)
            add(std::make_unique<FreeSprite>())->start({static_cast<float>((i % 3) + 1) * 301.0f, 50.0f}, rng_);
    }

private:
    engine::Random rng_;
    double owed_ = 0.0;
};

void BM_DevtoolsSpritesPool(benchmark::State& state) {
    engine::SceneTree tree;
    game::Services services(tree);
    auto* scene = tree.root()->make_child<game::SpritesTest>();
    engine::SceneTree peer_tree;
    peer_tree.root()->make_child<FreeSprites>();
    // Warm up past the first fall, so the figures are of the steady state.
    for (int f = 0; f < 90; ++f) {
        tree.step(kFrame);
        peer_tree.step(kFrame);
    }
    const std::int64_t taken0 = scene->taken(), made0 = scene->made();
    bench::race(state, [&] { tree.step(kFrame); }, [&] { peer_tree.step(kFrame); });
    const double taken = static_cast<double>(scene->taken() - taken0);
    state.counters["hit_rate_warm"] = taken > 0 ? 1.0 - static_cast<double>(scene->made() - made0) / taken : 0.0;
    state.counters["hit_rate_all"] = scene->hit_rate();
    state.counters["alive"] = static_cast<double>(scene->child_count());
    state.counters["idle"] = services.pool.idle_count(game::RecycleSprite::KEY);
    if (services.pool.idle_count(game::RecycleSprite::KEY) > game::SpritesTest::SIZE)
        state.SkipWithError("the pool grew past its cap");
    engine::message_queue().clear();
}
BENCHMARK(BM_DevtoolsSpritesPool)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
