#pragma once
#include "engine/core/signal.hpp"

namespace game {

// Season and day-night cycle of the battlefield.
class Weather {
public:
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

private:
    bool day_night_ = true;
};

}  // namespace game
