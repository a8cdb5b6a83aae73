#pragma once
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace engine {

// When a timer counts down.
enum class TimerProcessCallback {
    Physics,  // each physics step (game time: none run while paused or at time scale 0)
    Idle,     // each frame
};

// A countdown node that emits `timeout`. It counts only while it can process, so it follows the
// tree's pause through its ProcessMode, and in game time unless ignore_time_scale is set. A frame
// that overshoots fires it once; a repeating timer then reloads the full wait_time (the excess of
// that frame is dropped, not carried over).
class Timer : public Node {
public:
    static constexpr double kMinWaitTime = 0.001;

    explicit Timer(std::string name = "Timer");

    // Countdown length; values below kMinWaitTime become kMinWaitTime. A change while running
    // applies from the next reload.
    void set_wait_time(double seconds);
    double wait_time() const { return wait_time_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    bool one_shot() const { return one_shot_; }
    // Starts by itself whenever it enters the tree.
    void set_autostart(bool on) { autostart_ = on; }
    bool autostart() const { return autostart_; }
    void set_process_callback(TimerProcessCallback callback);
    TimerProcessCallback process_callback() const { return callback_; }
    // Counts real seconds whatever the game speed; a time scale of 0 does not stop it.
    void set_ignore_time_scale(bool on) { ignore_time_scale_ = on; }
    bool ignore_time_scale() const { return ignore_time_scale_; }
    // While paused the countdown keeps its place and does not advance.
    void set_paused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }

    // (Re)starts the countdown; seconds > 0 becomes the new wait_time first.
    void start(double seconds = -1.0);
    // Stops; time_left keeps its value.
    void stop();
    bool is_stopped() const { return stopped_; }
    double time_left() const { return time_left_; }

    Signal<> timeout;

protected:
    void enter_tree() override;
    void process(double delta) override;
    void physics_process(double delta) override;

private:
    void advance(double seconds);

    double wait_time_ = 1.0;
    double time_left_ = 0.0;
    TimerProcessCallback callback_ = TimerProcessCallback::Idle;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool ignore_time_scale_ = false;
    bool paused_ = false;
    bool stopped_ = true;
};

}  // namespace engine
