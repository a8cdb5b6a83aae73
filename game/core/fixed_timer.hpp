#pragma once
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

// A countdown on real (wall-clock) time, whatever the game speed: for clocks that must not
// speed up or slow down with the battle.
class FixedTimer : public engine::Node {
public:
    enum class TimerProcessMode { PHYSICS, IDLE };

    FixedTimer();

    TimerProcessMode timer_process_mode = TimerProcessMode::IDLE;
    bool one_shot = false;
    bool auto_start = false;
    // While set the countdown does not advance; only set from outside.
    bool paused = false;

    double wait_time() const { return wait_time_; }
    void set_wait_time(double seconds);  // kept within 0.01 to 4096 s
    double time_left() const { return time_left_; }

    engine::Signal<> timeout;

    // A positive seconds becomes the new wait time; the countdown restarts from the wait time,
    // and with affect_stopped the timer runs.
    void start(double seconds = -1.0, bool affect_stopped = true);
    void restart() { start(wait_time_); }
    // Stops without touching time_left.
    void stop();
    bool is_stopped() const { return stopped_; }

protected:
    void enter_tree() override;
    void process(double delta) override;
    void physics_process(double delta) override;

private:
    void advance(double real_seconds);

    double wait_time_ = 1.0;
    double time_left_ = 0.0;
    double last_physics_clock_ = 0.0;
    bool stopped_ = true;
};

}  // namespace game
