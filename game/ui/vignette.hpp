#pragma once
#include <string>
#include <string_view>

#include "engine/ui/vignette.hpp"

namespace engine {
class Control;
}

namespace game {

// The game's screen-edge darkening: an optional overlay, the pulsing low-health warning, and the
// old-television switch-off shown when the desktop game quits (a bright line that shrinks to a
// dot, then nothing). It follows the player's effect settings.
class Vignette : public engine::Vignette {
public:
    static constexpr double MAX = 2.0;  // pulse period, real seconds
    static constexpr float PULSE = 0.15f;
    static constexpr std::string_view SCREEN_VIGNETTE = "screen_vignette";
    static constexpr std::string_view LESS_EFFECT = "less_effect";

    explicit Vignette(std::string name = "Vignette");

    // The pulsing kind.
    bool tween = false;
    // The setting that shows it: "screen_vignette" (while on) or "less_effect" (while off).
    std::string affect_by{SCREEN_VIGNETTE};

    void start();
    void stop();
    void shut_down();
    bool showing() const { return showing_; }
    double clock() const { return t_; }
    // "vignette_intensity": 0 to 1000, how far the dark closes in (1000: all of the screen).
    void set_vignette_intensity(float v);
    float vignette_intensity() const { return intensity_; }

    engine::Control* line() const { return line_; }
    engine::Control* dot() const { return dot_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void apply_setting();

    bool showing_ = false;
    double t_ = 0.0;
    float intensity_ = 0.0f;
    engine::Control* line_ = nullptr;
    engine::Control* dot_ = nullptr;
};

}  // namespace game
