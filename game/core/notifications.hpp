#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// The feed of short messages the HUD shows.
class Notifications {
public:
    // Notifications let through so far.
    int count() const { return count_; }

    // key: the text to show (translated, or a translation key); instant: show it at once in place
    // and for half as long.
    engine::Signal<std::string, bool> notify;
    engine::Signal<> clear_signal;

    // A battle notification (the boss announcement) follows the hub's "notifications" setting,
    // every other one its "other_notifications" setting; a dropped one is not counted.
    void emit(std::string_view key, bool instant = false, bool battle = false);
    void clear() { clear_signal.emit(); }

private:
    int count_ = 0;
};

}  // namespace game
