#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/progression/dialogues.hpp"

namespace engine {
class Button;
class RichTextLabel;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

// The story dialogue box: one line at a time with the speaker's portrait, typed out. A click
// shows a typing line in full, or plays the next one; Skip ends the script. It runs while the
// game is paused.
class Dialogue : public engine::Control {
public:
    static constexpr double TYPE_DURATION = 1.0;
    static constexpr engine::Vec2 PORTRAIT_BASE{0.0f, -60.0f};

    explicit Dialogue(std::string name = "Dialogue");

    // Shows the box and plays the first line; the caller waits for `over`.
    void show_dialog(const DialogueScript& lines);
    void play(int index);
    // A click on the box.
    void click();
    // The Skip button.
    void skip_pressed();

    int index() const { return index_; }
    bool typing() const;
    bool playing() const { return playing_; }
    engine::RichTextLabel* text_label() const { return text_; }
    engine::TextureRect* portrait(bool right) const { return right ? right_ : left_; }

    engine::Signal<> over;
    engine::Signal<> skip;

protected:
    void gui_input(const engine::InputEvent& event) override;

private:
    void end();

    DialogueScript lines_;
    int index_ = 0;
    bool playing_ = false;
    std::shared_ptr<engine::Tween> type_;
    engine::TextureRect* left_ = nullptr;
    engine::TextureRect* right_ = nullptr;
    engine::RichTextLabel* text_ = nullptr;
    engine::Button* skip_ = nullptr;
};

}  // namespace game
