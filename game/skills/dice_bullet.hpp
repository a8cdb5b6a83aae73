#pragma once
#include <array>
#include <memory>

#include "game/skills/direct_bullet.hpp"

namespace engine {
class AnimatedSprite2D;
class Tween;
}  // namespace engine

namespace game {

// A die that falls on its target; the face that comes up sets the damage.
class DiceBullet : public DirectBullet {
public:
    // Damage factors of the faces 1 to 6.
    static constexpr std::array<double, 6> FACE_SCALE = {0.1, 0.25, 0.5, 2.0, 4.0, 10.0};
    static constexpr double FALL_TIME = 0.3;
    static constexpr float FALL_HEIGHT = 200.0f;
    static constexpr double SHOW_TIME = 0.1;
    static constexpr const char* NOT_IN_TREE = "dice not inside tree";

    DiceBullet();

    int min_point = 1;  // the lowest face that can come up

    void start() override;
    void hit_enemy() override;
    // The lowest face index a draw may give: min_point clamped to the six faces, less one.
    int lowest_face() const;
    engine::AnimatedSprite2D& dice() const { return *dice_; }
    // The face index of the last throw, or -1.
    int face() const { return face_; }
    void recycle() override;

protected:
    // The life timer: after the face has shown, the strike, then the end.
    void on_timer_timeout() override;

private:
    bool face_shown_ = false;
    engine::AnimatedSprite2D* dice_ = nullptr;
    std::shared_ptr<engine::Tween> dice_tween_;
    int face_ = -1;
};

}  // namespace game
