#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class MarginContainer;
class Tween;
}  // namespace engine

namespace game {

class TouchScrollContainer;

// The on-screen log panel of debug builds: a folding panel, moved by a finger, that shows the last
// lines a developer log hands it. It registers itself with the test service so loggers reach it.
class Printer : public engine::Control {
public:
    static constexpr int MAX = 100;
    static constexpr engine::Vec2 OPEN_SIZE{400.0f, 300.0f};
    static constexpr engine::Vec2 FOLDED_SIZE{100.0f, 32.0f};
    static constexpr double FOLD_TIME = 0.2;

    explicit Printer(std::string name = "Printer");
    ~Printer() override;

    // Shows the last MAX lines, newest at the bottom (scrolled there one frame later, once the
    // label has its new height).
    void print_messages(std::vector<std::string> lines);
    // The toggle button: unfolds or folds, replacing a fold that is still running.
    void toggle();
    // A finger moving over the panel by `relative`.
    void drag(engine::Vec2 relative);
    // Back inside the window.
    void keep_inside();

    bool open() const { return open_; }
    bool inside() const { return inside_; }
    bool folding() const;
    engine::Button* toggle_button() const { return toggle_; }
    TouchScrollContainer* scroll() const { return scroll_; }
    engine::MarginContainer* margin() const { return margin_; }
    engine::Label* label() const { return label_; }

protected:
    void enter_tree() override;
    void exit_tree() override;
    void process(double delta) override;
    void gui_input(const engine::InputEvent& ev) override;

private:
    void resize_to(engine::Vec2 s);

    bool open_ = false;
    bool inside_ = false;
    int scroll_frames_ = 0;  // frames until the scroll to the bottom
    std::shared_ptr<engine::Tween> tween_;
    engine::Button* toggle_ = nullptr;
    TouchScrollContainer* scroll_ = nullptr;
    engine::MarginContainer* margin_ = nullptr;
    engine::Label* label_ = nullptr;
};

}  // namespace game
