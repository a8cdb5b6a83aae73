#pragma once
#include <memory>

#include "game/skills/bullet.hpp"

namespace engine {
class AnimatedSprite2D;
class Tween;
}  // namespace engine

namespace game {

// A beam from its skill to the edge of the field: it winds up for `shoot_time`, then strikes
// everything along it in `attack_amount` pulses of a third of that each.
class LaserBullet : public Bullet {
public:
    static constexpr std::string_view NOT_IN_TREE = "laser bullet not inside tree";
    static constexpr float EXTRA_LENGTH = 20.0f;

    explicit LaserBullet(std::string name = "LaserBullet");

    double shoot_time = 1.0;  // scene setting: the wind-up

    void start() override;
    void recycle() override;
    float length() const { return length_; }
    // From `from` along `direction` to the edge of the box of x in [left, right], y in [0, 576];
    // a direction component near 0 counts as 0.01, so every direction gives a finite length.
    static float distance_to_edge(engine::Vec2 from, engine::Vec2 direction, float left, float right);
    engine::Timer& shoot_timer() const { return *shoot_timer_; }
    engine::Node2D* beam() const;
    engine::AnimatedSprite2D* root_sprite() const;
    engine::AnimatedSprite2D* body_sprite() const;

private:
    engine::Task shoot_laser();
    engine::Task pulse(bool& stop);

    engine::Timer* shoot_timer_ = nullptr;
    std::shared_ptr<engine::Tween> fade_;
    float length_ = 0.0f;
};

}  // namespace game
