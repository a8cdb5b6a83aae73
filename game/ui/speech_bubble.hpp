#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/panel_container.hpp"

namespace engine {
class Label;
class Tween;
}  // namespace engine

namespace game {

class FixedTimer;

// The bubble over a character that types its line in and hides itself after a while of real
// time. Its pointer sits on the side the character faces.
class SpeechBubble : public engine::PanelContainer {
public:
    static constexpr std::string_view NOT_IN_TREE = "bubble not inside tree";

    explicit SpeechBubble(std::string name = "SpeechBubble");

    double hide_duration = 1.0;
    bool auto_hide = true;

    // Shows the text for hide_duration x duration_scale seconds; with use_tween the letters are
    // typed in over min(1 s, half that time) of real time.
    void show_text(std::string_view text, double duration_scale = 1.0, bool use_tween = true);
    // True puts the pointer on the left and lets the text grow towards the left.
    void set_facing(bool b);
    bool f() const { return f_; }

    engine::Label* label() const { return label_; }
    FixedTimer* hide_timer() const { return timer_; }
    bool typing() const;

protected:
    void draw_control() override;

private:
    void apply_facing();

    bool f_ = false;
    engine::Label* label_ = nullptr;
    FixedTimer* timer_ = nullptr;
    std::shared_ptr<engine::Tween> typing_;
};

}  // namespace game
