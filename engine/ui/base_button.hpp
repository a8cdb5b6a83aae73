#pragma once
#include <optional>

#include "engine/ui/control.hpp"

namespace engine {

// What every button shares: press on release inside, toggle mode, a disabled state (that still
// shows its tooltip), keyboard activation, and hold-to-repeat.
class BaseButton : public Control {
public:
    enum class DrawMode : std::uint8_t { Normal, Hover, Pressed, Disabled, HoverPressed };

    explicit BaseButton(std::string name = "BaseButton");

    void set_disabled(bool on);
    bool disabled() const { return disabled_; }
    void set_toggle_mode(bool on) { toggle_mode_ = on; }
    bool toggle_mode() const { return toggle_mode_; }
    // The toggle state. set_pressed emits `toggled` when it changes; set_pressed_no_signal does not.
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);
    bool is_pressed() const { return pressed_; }
    // Held down by the pointer right now (and the pointer is over it).
    bool is_held() const { return held_ && inside_; }

    // While held, `pressed` fires again after `delay` seconds and then every `interval` seconds
    // (following the node's pause mode). 0 turns repeating off.
    void set_repeat(double delay, double interval);

    DrawMode draw_mode() const;
    // Draws in a fixed state whatever the pointer does (galleries and screenshots).
    void set_draw_mode_override(std::optional<DrawMode> mode) {
        forced_mode_ = mode;
        queue_redraw();
    }

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

protected:
    void gui_input(const InputEvent& ev) override;
    void pointer_cancelled() override;
    void process(double delta) override;
    void on_mouse_enter() override { queue_redraw(); }
    void on_mouse_exit() override { queue_redraw(); }
    virtual void on_pressed() {}
    virtual void on_toggled(bool /*on*/) {}

private:
    void activate();
    void release_hold();

    std::optional<DrawMode> forced_mode_;
    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool pressed_ = false;
    bool held_ = false;
    bool inside_ = false;
    bool repeated_ = false;
    double repeat_delay_ = 0.0;
    double repeat_interval_ = 0.0;
    double hold_time_ = 0.0;
    double next_repeat_ = 0.0;
};

}  // namespace engine
