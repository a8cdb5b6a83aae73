#pragma once
#include <string>
#include <string_view>

#include "engine/input/input_event.hpp"
#include "engine/ui/color_rect.hpp"

namespace engine {
class Panel;
class RichTextLabel;
}  // namespace engine

namespace game {

class FixedTimer;

// Dims the whole window after a while without input and lowers the frame rate while dimmed.
// Any input wakes it on desktop; on phones and tablets a fully dimmed screen asks for six quick
// taps, so a phone in a pocket does not wake it.
class ScreenSaver : public engine::ColorRect {
public:
    static constexpr int CLICK_LEFT = 6;
    static constexpr double TIMER_WAIT = 0.6;
    static constexpr float DIM_END = 0.9f;

    explicit ScreenSaver(std::string name = "ScreenSaver");

    double keep_on_for = 30.0;
    // 1 to 20 s.
    void set_dim_duration(double seconds);
    double dim_duration() const { return dim_duration_; }

    // While paused the idle clock stands still (the HUD is hidden).
    bool paused = true;

    // Input handling and idle counting on or off; wakes either way.
    void enable(bool on);
    bool enabled() const { return enabled_; }
    // Wakes the screen: no dimming, idle clock 0, normal frame rate.
    void stop();

    // Every input event of the window, before the interface sees it. True when the event is
    // taken (key events while the layer shows).
    bool input(const engine::InputEvent& event);

    double duration() const { return duration_; }
    int click_left() const { return click_left_; }
    engine::RichTextLabel* label() const { return label_; }
    engine::Panel* popup() const { return popup_; }
    FixedTimer* tap_timer() const { return tap_timer_; }

protected:
    void enter_tree() override;
    void ready() override;
    void process(double delta) override;

private:
    double idle_time() const;
    double dim_time() const;
    void unlock_tap();
    void reset_taps();
    void fit_window();

    double dim_duration_ = 3.0;
    double duration_ = 0.0;
    bool enabled_ = false;
    int click_left_ = CLICK_LEFT;
    engine::Panel* popup_ = nullptr;
    engine::RichTextLabel* label_ = nullptr;
    FixedTimer* tap_timer_ = nullptr;
};

}  // namespace game
