#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/global.hpp"

namespace game::fakes {

// Stands in for the wallet, the daily clock, the hero roster and the audio service: each call the
// hub makes is written to `calls`, and the day's seed is `seed`.
struct FakeHubPeers {
    std::vector<std::string> calls;
    std::int64_t seed = 20240101;

    void plug_into(Global& hub) {
        hub.peers.wallet_daily_reset = [this] { calls.push_back("wallet.daily_reset"); };
        hub.peers.new_daily_hero = [this] { calls.push_back("heroes.new_daily_hero"); };
        hub.peers.stop_bgm = [this] { calls.push_back("sound.stop_bgm"); };
        hub.peers.seed_today = [this] { return seed; };
    }
};

}  // namespace game::fakes
