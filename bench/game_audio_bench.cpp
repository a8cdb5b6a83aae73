// The audio service under a storm of effect requests: a big wave's hits, pickups and skills all
// asking for sounds in one frame.
//
// Run on one core of a Release build, and read the median of a few repetitions:
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF && cmake --build build-rel -j4
//   taskset -c 2 build-rel/bench --benchmark_filter=PlaySfx --benchmark_repetitions=5
// Goal: cost linear in the requests (items_per_second flat across the sizes) and 10,000 requests
// well under 1 ms of a 16.6 ms frame; never more than 20 players started (the "players" counter).
//   PlaySfxFrame/<n>/<keys>: n requests spread over `keys` distinct keys (64: the shipped sounds
//   and the skills' own; n: every request a new, unknown key), then the frame's flush, on the
//   silent device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/null_audio_device.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/services.hpp"
#include "game/core/sound_player.hpp"
#include "peer_timing.hpp"

namespace {

void PlaySfxFrame(benchmark::State& state) {
    const auto requests = static_cast<int>(state.range(0));
    const auto key_count = static_cast<int>(state.range(1));
    auto device = std::make_unique<engine::NullAudioDevice>();
    engine::NullAudioDevice* dev = device.get();
    engine::set_audio(std::move(device));
    int most_players = 0;
    {
        engine::SceneTree tree;
        game::Services services(tree);
        game::SoundPlayer& sp = services.sound_player;
        std::vector<std::string> keys;
        const char* shipped[] = {"on_hit", "purchase", "pick_up", "gain_currency", "level_up", "armor"};
        for (int i = 0; i < key_count; ++i)
            keys.push_back(i < 6 ? shipped[i] : "skill_sound_" + std::to_string(i));
        for (auto _ : state) {
            for (int i = 0; i < requests; ++i) sp.play_sfx(keys[static_cast<std::size_t>(i % key_count)]);
            sp.flush();
            most_players = std::max(most_players, sp.sfx_player_count());
            state.PauseTiming();
            dev->update(10.0);  // every effect ends before the next frame's storm
            state.ResumeTiming();
        }
    }
    engine::set_audio(nullptr);
    state.SetItemsProcessed(state.iterations() * requests);
    state.counters["players"] = most_players;
}

// 10,000 requests over 10,000 distinct keys raced against the same over 64 keys, in one run
// (see peer_timing.hpp): "ratio" is the cost per request with many keys over the cost with few.
// Goal: at most 2.
void PlaySfxManyKeysAgainstFew(benchmark::State& state) {
    constexpr int kRequests = 10000;
    auto device = std::make_unique<engine::NullAudioDevice>();
    engine::NullAudioDevice* dev = device.get();
    engine::set_audio(std::move(device));
    {
        engine::SceneTree tree;
        game::Services services(tree);
        game::SoundPlayer& sp = services.sound_player;
        std::vector<std::string> keys;
        const char* shipped[] = {"on_hit", "purchase", "pick_up", "gain_currency", "level_up", "armor"};
        for (int i = 0; i < kRequests; ++i) keys.push_back(i < 6 ? shipped[i] : "skill_sound_" + std::to_string(i));
        auto frame = [&](int key_count) {
            for (int i = 0; i < kRequests; ++i) sp.play_sfx(keys[static_cast<std::size_t>(i % key_count)]);
            sp.flush();
            dev->update(10.0);  // every effect ends before the next frame's storm
        };
        frame(kRequests);  // every key seen once
        bench::race(state, [&] { frame(kRequests); }, [&] { frame(64); });
    }
    engine::set_audio(nullptr);
}

}  // namespace

BENCHMARK(PlaySfxManyKeysAgainstFew)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaySfxFrame)->Args({1000, 64})->Args({10000, 64})->Args({10000, 10000})->Args({100000, 64});
