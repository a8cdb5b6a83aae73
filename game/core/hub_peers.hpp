#pragma once
#include <cstdint>
#include <functional>

namespace game {

// What the hub asks of the wallet, the daily clock, the hero roster and the audio service. Those
// services start after the hub, so the service set plugs the calls in once all of them exist (and
// the hub connects the clock's `can_refresh` to its daily reset when it starts); a call nobody
// plugged in does nothing, and the day's seed is then 0.
struct HubPeers {
    std::function<void()> wallet_daily_reset;
    std::function<void()> new_daily_hero;
    std::function<void()> stop_bgm;
    std::function<std::int64_t()> seed_today;
};

}  // namespace game
