#include "engine/time/timer.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"

namespace engine {

Timer::Timer(std::string name) : Node(std::move(name)) { set_process(true); }

void Timer::set_wait_time(double seconds) { wait_time_ = std::max(seconds, kMinWaitTime); }

void Timer::set_process_callback(TimerProcessCallback callback) {
    callback_ = callback;
    set_process(callback == TimerProcessCallback::Idle);
    set_physics_process(callback == TimerProcessCallback::Physics);
}

void Timer::start(double seconds) {
    if (seconds > 0) set_wait_time(seconds);
    time_left_ = wait_time_;
    stopped_ = false;
}

void Timer::stop() { stopped_ = true; }

void Timer::enter_tree() {
    if (autostart_) start();
}

void Timer::process(double delta) {
    if (ignore_time_scale_) delta = tree() ? tree()->real_delta() : 0.0;
    advance(delta);
}

void Timer::physics_process(double delta) {
    if (ignore_time_scale_) {
        // A physics step lasts step/scale real seconds. Steps run only while game time passes,
        // but a node may set the scale to 0 between two steps of one frame.
        const double scale = tree() ? tree()->time_scale() : 0.0;
        delta = scale > 0.0 ? delta / scale : 0.0;
    }
    advance(delta);
}

void Timer::advance(double seconds) {
    if (stopped_ || paused_ || time_left_ <= 0.0) return;
    time_left_ -= seconds;
    if (time_left_ > 1e-9) return;
    time_left_ = 0.0;
    if (one_shot_) {
        stop();
        timeout.emit();
        return;
    }
    // Emit first, then reload without touching the stopped flag: a handler's stop() holds, and a
    // handler's start() still ends with a full countdown.
    const ObjectRef self = object_ref();
    timeout.emit();
    if (self.valid()) time_left_ = wait_time_;  // a handler may have freed this timer
}

}  // namespace engine
