#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/box_container.hpp"

namespace engine {
class Button;
class Label;
class Timer;
}  // namespace engine

namespace game {

// A number spinner: a value between two bounds with Down and Up arrows. Holding an arrow repeats
// ever faster, then in ever larger steps, so far values are reached in a few seconds.
class Spin : public engine::HBoxContainer {
public:
    explicit Spin(std::string name = "Spin");

    // Step 1 to 100; repeat interval 0.2 to 2.0 s.
    void set_step(int s);
    int step() const { return step_; }
    void set_change_interval(double seconds);
    double change_interval() const { return change_interval_; }
    bool emitting = false;
    bool auto_refresh_enabled = true;

    void set_min(int v);
    void set_max(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    void set_value(int v);
    int value() const { return value_; }
    // Clamps and shows the value, enables the arrows, reports it while emitting; at a bound the
    // repeat stops. An automatic refresh is skipped while auto_refresh_enabled is off.
    void refresh(bool automatic = false);

    // The arrows' press and release (also what the buttons do).
    void press(int direction);
    void release();

    double factor() const { return factor_; }
    double repeat_wait() const { return wait_; }
    bool repeating() const;
    engine::Button* up_button() const { return up_; }
    engine::Button* down_button() const { return down_; }
    engine::Label* label() const { return label_; }

    engine::Signal<int> value_changed;

private:
    void change();
    void stop_repeat();

    int min_ = 0, max_ = 100, step_ = 1, value_ = 0;
    double change_interval_ = 1.0;
    int direction_ = 1;
    double factor_ = 1.0;
    double wait_ = 1.0;
    engine::Button* down_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Button* up_ = nullptr;
    engine::Timer* timer_ = nullptr;
};

}  // namespace game
