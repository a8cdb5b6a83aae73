#pragma once
#include <memory>
#include <string>

#include "engine/ui/backdrop_blur.hpp"

namespace engine {
class Tween;
}

namespace game {

// The backdrop behind the popups: a full-screen blur of what lies under them, animated in and
// out. On phones and tablets it has no blur filter: it never blurs, and blurring it in shows nothing.
class Bg : public engine::BackdropBlur {
public:
    static constexpr float LESS_BLUR = 2.0f;

    explicit Bg(std::string name = "Bg");
    ~Bg() override;

    // Full blur strength (a screen may set another).
    float full_blur = 15.0f;
    bool has_filter() const { return has_filter_; }

    // b: blur in from 0 to full_blur; else blur out to 0 and hide.
    void blur_bg(bool b);
    // From the current blur to `to`, staying shown.
    void blur_to(float to);
    // Shown at full blur, or hidden, at once (the effects setting changed).
    void show_now(bool shown);
    bool animating() const;

protected:
    void ready() override;

private:
    void run_blur(float to, float from, bool b);

    bool has_filter_ = true;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
