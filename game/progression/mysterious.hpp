#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {
class AnimatedSprite2D;
class Tween;
}  // namespace engine

namespace game {

class Clickable;
class Hint;

// The mysterious figure in the town: it waits there once the player may ascend, or once the
// world is saved (then with its staff). A click on it is the way to the ascension, or to the
// ending. The gem on the staff glows while held and floats up when clicked.
class Mysterious : public engine::Node2D {
public:
    static constexpr float DIFF = 10.0f;  // pixels of the gem's rise
    static constexpr double RISE_TIME = 0.5;
    static constexpr float FALL_SPEED = 30.0f;  // pixels per second back to rest
    static constexpr double TOUCH_AGAIN_CHANCE = 0.1;
    static constexpr float GLOW = 1.5f;
    // The figure's sheet keeps its touch of the staff on the attack row.
    static constexpr std::string_view TOUCH = "attack";
    static constexpr std::string_view IDLE = "idle";

    explicit Mysterious(std::string name = "Mysterious");

    void show_hint(bool b);
    void show_staff(bool b);
    bool staff_shown() const;
    bool hint_shown() const;

    // The pointer on the figure and on the gem, as the click areas report them.
    void figure_clicked();
    void gem_pressed(bool pressed);
    void gem_clicked();
    // One of the figure's animations has ended (or a looping one has run once).
    void on_animation_finished();

    // Where the gem stands above its rest (negative is up).
    float gem_offset() const;
    bool gem_floating() const { return floating_; }
    bool gem_glowing() const { return glowing_; }
    engine::AnimatedSprite2D* figure() const { return figure_; }
    Clickable* figure_area() const { return figure_area_; }
    Clickable* gem_area() const { return gem_area_; }

    engine::Signal<> mysterious_clicked;

protected:
    void enter_tree() override;

private:
    void glow(bool on);
    void play(std::string_view name);

    engine::AnimatedSprite2D* figure_ = nullptr;
    Hint* hint_ = nullptr;
    engine::Node2D* staff_ = nullptr;
    engine::Node2D* gem_ = nullptr;
    Clickable* figure_area_ = nullptr;
    Clickable* gem_area_ = nullptr;
    std::shared_ptr<engine::Tween> gem_tween_;
    float gem_rest_y_ = 0.0f;
    bool floating_ = false;
    bool glowing_ = false;
};

}  // namespace game
