#pragma once
#include "game/skills/bullet.hpp"

namespace engine {
class Tween;
}

namespace game {

// A hole that opens where it is put, strikes and pulls everything inside at intervals for its
// life, then closes.
class BlackHoleBullet : public Bullet {
public:
    static constexpr double ORIGIN_SCALE = 7.0;
    static constexpr double FADING = 300.0;
    static constexpr std::string_view NOT_IN_TREE = "black hole not inside tree";

    explicit BlackHoleBullet(std::string name = "BlackHoleBullet");

    double interval = 0.4;    // seconds between pulls
    double last = 2.0;        // life in seconds
    double drag_power = 10.0;  // pixels per pull

    void start() override;
    void recycle() override;
    double extra_scale(const Hitable& enemy) const override;
    engine::Timer& active_timer() const { return *active_timer_; }
    // The hole's opening, from 0.01 to 1: the sprite's drawn size over its full one.
    double opening() const { return opening_; }
    // Strikes everything inside, then moves each owner still standing toward the centre.
    void drag();

protected:
    void on_timer_timeout() override;

private:
    engine::Task pull_loop();
    void set_opening(double v);

    engine::Timer* active_timer_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
    double opening_ = 1.0;
};

}  // namespace game
