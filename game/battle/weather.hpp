#pragma once
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace engine {
class Timer;
}

namespace game {

// Season and day-night cycle of the battlefield.
class Weather {
public:
    // Length of a season's colour change; the HUD's weather text changes over a quarter of it.
    static constexpr double CHANGE_COLOR_DURATION = 2.0;

    // The current season: 0 spring, 1 summer, 2 autumn, 3 winter.
    int color_index = 0;
    bool is_day = true;

    bool day_night() const { return day_night_; }
    // Switches the day-night cycle on or off.
    void set_day_night(bool on);
    engine::Signal<bool> day_night_changed;

    // One turn of day and night: flips is_day, then tells the listeners (the boost registry
    // recomputes the weather bonuses on it).
    void turn();
    engine::Signal<> turned;

    // The player's weather lock (the HUD's toggle); it counts only with the lock research.
    bool weather_locked = false;
    // The castle's day-night timer, registered by the castle; the HUD pauses it while the weather
    // is locked and shows its progress.
    engine::Weak<engine::Timer> timer;

private:
    bool day_night_ = true;
};

}  // namespace game
