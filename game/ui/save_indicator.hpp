#pragma once
#include <memory>
#include <string>

#include "engine/ui/label.hpp"

namespace engine {
class Tween;
}

namespace game {

// The "saving" word of the HUD: hidden until the game saves, then it blinks a few times.
class SaveIndicator : public engine::Label {
public:
    static constexpr int MIN_LOOPS = 1;
    static constexpr int MAX_LOOPS = 1024;

    explicit SaveIndicator(std::string text = {}, std::string name = "SaveIndicator");
    ~SaveIndicator() override;

    // Blinks per show, kept within MIN_LOOPS ... MAX_LOOPS.
    void set_loops(int loops);
    int loops() const { return loops_; }

    // Stops a running blink and blinks `loops` times: shown, faded in from transparent over d,
    // out again over d, hidden; d is twice the interface animation time (0.6 s of real time).
    void show_indicator();
    bool blinking() const;

    // Turns the word into a notice: `text` shown steadily for NOTICE_SECONDS of real time, then
    // hidden with the word put back (a failed save says why here, where the player looks).
    static constexpr double NOTICE_SECONDS = 8.0;
    void show_notice(const std::string& text);
    bool showing_notice() const;

private:
    int loops_ = 3;
    std::shared_ptr<engine::Tween> blink_;
    std::shared_ptr<engine::Tween> notice_;
    std::string word_;  // the word, while a notice stands in its place
};

}  // namespace game
