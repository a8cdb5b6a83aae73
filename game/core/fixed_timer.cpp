#include "game/core/fixed_timer.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"

namespace game {

FixedTimer::FixedTimer() { set_name("FixedTimer"); }

void FixedTimer::set_wait_time(double seconds) { wait_time_ = std::clamp(seconds, 0.01, 4096.0); }

void FixedTimer::enter_tree() {
    stop();
    if (auto_start) start(wait_time_);
}

void FixedTimer::start(double seconds, bool affect_stopped) {
    if (seconds > 0.0) set_wait_time(seconds);
    time_left_ = wait_time_;
    if (!affect_stopped) return;
    stopped_ = false;
    const bool physics = timer_process_mode == TimerProcessMode::PHYSICS;
    set_process(!physics);
    set_physics_process(physics);
    if (physics && tree()) last_physics_clock_ = tree()->seconds_since_start();
}

void FixedTimer::stop() {
    stopped_ = true;
    set_process(false);
    set_physics_process(false);
}

// The tree's unscaled frame time, never frame time divided by the time scale: a scale of 0
// would divide by zero.
void FixedTimer::process(double) {
    if (timer_process_mode != TimerProcessMode::IDLE) return;
    advance(tree()->real_delta());
}

// Physics steps run on game time; the real time since the last step is read off the real clock,
// so several steps in one frame share that frame's real time and none is counted twice.
void FixedTimer::physics_process(double) {
    if (timer_process_mode != TimerProcessMode::PHYSICS) return;
    const double now = tree()->seconds_since_start();
    const double elapsed = now - last_physics_clock_;
    last_physics_clock_ = now;
    advance(elapsed);
}

void FixedTimer::advance(double real_seconds) {
    if (time_left_ <= 0.0 || paused || stopped_) return;
    time_left_ -= real_seconds;
    if (time_left_ > 0.0) return;
    time_left_ = 0.0;  // the excess of this frame is dropped
    if (one_shot) {
        stop();
        timeout.emit();
        return;
    }
    timeout.emit();
    time_left_ = wait_time_;
}

}  // namespace game
