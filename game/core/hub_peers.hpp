#pragma once
#include <cstdint>
#include <functional>

namespace game {

// What the hub asks of the wallet, the daily clock, the hero roster and the audio service. Each of
// those services plugs its call in when it starts (the daily clock also connects its
// `can_refresh` to `Global::daily_reset`); a call nobody plugged in does nothing, and the day's
// seed is then 0.
struct HubPeers {
    std::function<void()> wallet_daily_reset;
    std::function<void()> new_daily_hero;
    std::function<void()> stop_bgm;
    std::function<std::int64_t()> seed_today;
};

}  // namespace game
