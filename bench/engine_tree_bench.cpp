// The engine's per-frame costs that scale with the size of a battle.
//
// Run on one core of a Release build, and read the median of a few repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF && cmake --build build-rel -j4
//   taskset -c 2 build-rel/bench --benchmark_filter=Tree --benchmark_repetitions=5
// Goals (one frame at 60 fps leaves 16.6 ms for everything):
//   TreeStep/10000          under 1 ms      (the frame loop itself, before any game work)
//   SignalEmit/1000         a few microseconds
//   TimerCoroutines/1000    well under 1 ms (1,000 timers firing and their coroutines resuming)
//   WaitCoroutines/1000     well under 1 ms (1,000 timed waits resuming in one frame)
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Worker : Node {
    Worker() { set_process(true); }
    double sum = 0;
    void process(double delta) override { sum += delta; }
};

struct Receiver : Node {
    long hits = 0;
};

// 100 groups of 100 processing nodes: a tree shaped like a battle (layers of monsters, bullets).
void build_workers(SceneTree& tree, int count) {
    const int per_group = 100;
    for (int made = 0; made < count;) {
        Node* group = tree.root()->make_child<Node>("group");
        for (int i = 0; i < per_group && made < count; ++i, ++made) group->make_child<Worker>();
    }
}

void BM_TreeStep(benchmark::State& state) {
    SceneTree tree;
    build_workers(tree, static_cast<int>(state.range(0)));
    tree.step(kFrame);  // builds the processing order once
    for (auto _ : state) tree.step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TreeStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SignalEmit(benchmark::State& state) {
    SceneTree tree;
    Signal<int> signal;
    std::vector<Receiver*> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        auto* r = tree.root()->make_child<Receiver>();
        signal.connect(r, [r](int n) { r->hits += n; });
        receivers.push_back(r);
    }
    for (auto _ : state) signal.emit(1);
    benchmark::DoNotOptimize(receivers.front()->hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalEmit)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every frame each timer runs out and its coroutine resumes, then waits on it again.
void BM_TimerCoroutines(benchmark::State& state) {
    SceneTree tree;
    long resumed = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto* timer = tree.root()->make_child<Timer>();
        timer->start(kFrame * 0.5);
        run(timer, [timer, &resumed]() -> Task {
            for (;;) {
                co_await timer->timeout;
                ++resumed;
            }
        });
    }
    for (auto _ : state) tree.step(kFrame);
    if (resumed < static_cast<long>(state.iterations()) * state.range(0)) state.SkipWithError("a coroutine missed a frame");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerCoroutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WaitCoroutines(benchmark::State& state) {
    SceneTree tree;
    long resumed = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* owner = tree.root()->make_child<Node>("owner");
        run(owner, [&resumed]() -> Task {
            for (;;) {
                co_await wait(kFrame * 0.5);
                ++resumed;
            }
        });
    }
    for (auto _ : state) tree.step(kFrame);
    if (resumed < static_cast<long>(state.iterations()) * state.range(0)) state.SkipWithError("a coroutine missed a frame");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitCoroutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
