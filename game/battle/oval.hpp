#pragma once
#include <memory>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/sprite_2d.hpp"

namespace engine {
class Tween;
}

namespace game {

// The shadow under a fighter (and some projectiles): lighter at night.
class Oval : public engine::Node2D {
public:
    static constexpr engine::Color COLOR = engine::Color::rgba8(40, 40, 40, 200);
    static constexpr float NIGHT_ALPHA = 0.5f;
    static constexpr double FADE_DURATION = 1.0;
    // The shadow picture's width in pixels.
    static constexpr float WIDTH = 64.0f;

    Oval();
    ~Oval() override;

    // Fades the shadow to the day or night opacity; nothing outside the running scene.
    void start();
    // The shadow's own opacity.
    void alpha(float f);
    engine::Sprite2D& shadow() const { return *shadow_; }

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    engine::Sprite2D* shadow_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
    engine::Connection day_night_;
};

}  // namespace game
