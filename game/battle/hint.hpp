#pragma once
#include "engine/core/signal.hpp"
#include "engine/scene/sprite_2d.hpp"

namespace game {

// The marker over a hero with an unspent trait point (and over the mysterious figure): it
// shakes at the same pace in real time whatever the game speed.
class Hint : public engine::Sprite2D {
public:
    static constexpr double SHAKE_PERIOD = 0.6;  // one shake, at animation speed 1
    static constexpr float SHAKE_ANGLE = 0.25f;

    Hint();
    ~Hint() override;

    void show_hint(bool b);
    bool shaking() const { return shaking_; }
    // The shake's playback speed: 1 / the game speed.
    double animation_speed() const { return animation_speed_; }

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void follow_speed();

    bool shaking_ = false;
    double animation_speed_ = 1.0;
    double phase_ = 0.0;
    engine::Connection speed_;
};

}  // namespace game
