#pragma once
#include "engine/scene/animated_sprite_2d.hpp"

namespace game {

// The castle's shield: it plays "show" when placed, then the lasting "showing".
class ShieldSprite : public engine::AnimatedSprite2D {
public:
    static constexpr const char* SHOW = "show";
    static constexpr const char* SHOWING = "showing";

    ShieldSprite();
    void start();

private:
    void on_animation_finished();
};

}  // namespace game
