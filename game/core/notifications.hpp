#pragma once
#include <functional>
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
    // The same with a text made only when it is shown: a change made while no HUD listens (a
    // save being readied before the game starts, a gain the settings drop) looks up no texts,
    // which may not even be loaded yet.
    void emit_made(const std::function<std::string()>& text, bool instant = false, bool battle = false);
    void clear() { clear_signal.emit(); }

private:
    int count_ = 0;
};

}  // namespace game
