#pragma once
#include "game/skills/bullet.hpp"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// A bullet put at a point that strikes what is under it: it explodes for the length of its
// animation, once or several times, or (free_on_animation_over false) holds and may drift.
class AreaBullet : public Bullet {
public:
    static constexpr std::string_view ANIME = "explode";
    static constexpr std::string_view ANIME_2 = "holding";
    static constexpr double ACTIVE_INTERVAL = 0.2;

    explicit AreaBullet(std::string name = "AreaBullet");

    int active_count = 1;               // explosions left
    bool free_on_animation_over = true;  // false: it holds instead and ends at a wall, its limit or a clear
    bool moving = false;                // drifts along its direction every frame

    void start() override;
    engine::Timer& active_timer() const { return *active_timer_; }

protected:
    void ready() override;
    void process(double delta) override;
    // One activation: the first strikes by contact, a later one strikes everything inside.
    void activate(bool first);
    void on_animation_finished();
    engine::AnimatedSprite2D* sprite() const;

private:
    engine::Task explode_again();
    engine::Task end_without_animation();

    // Hears the sprite's animation end, once per sprite.
    void link_sprite();

    engine::Timer* active_timer_ = nullptr;
    engine::AnimatedSprite2D* linked_ = nullptr;
};

}  // namespace game
