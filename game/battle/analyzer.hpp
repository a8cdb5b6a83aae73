#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"

namespace game {

// Battle statistics: the current wave's damage and healing per fighter key, and how long the wave
// has run (game time; paused time does not count). At the wave's end, and when a run is lost or
// left by retreat, the wave's damage joins the run's totals in Difficulty.
class Analyzer : public engine::Node {
public:
    struct Sums {
        double raw = 0.0;   // as dealt, overkill included
        double real = 0.0;  // what the target's HP could take
    };
    using Table = std::map<std::string, Sums, std::less<>>;

    Analyzer();

    // Callers pass the character key of the stat block's owner; a stat block without an owner
    // (an empty key) records nothing.
    void record_damage(std::string_view character_key, double raw, double real);
    void record_heal(std::string_view character_key, double value);
    // Every wave start: the figures go and the clock stops.
    void clear();
    // Every wave start once the monsters are set up: the clock runs from 0.
    void start();
    // Adds the wave's damage (not its healing) to the run's totals, then the debug summary.
    void record();

    const Table& damage() const { return damage_; }
    const Table& heal() const { return heal_; }
    double duration() const { return duration_; }
    bool running() const { return running_; }

protected:
    void process(double delta) override;

private:
    Table damage_;
    Table heal_;
    double duration_ = 0.0;
    bool running_ = false;
};

}  // namespace game
