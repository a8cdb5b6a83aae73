#pragma once
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "game/core/self_recycle.hpp"

namespace engine {
class CanvasItem;
class Tween;
}  // namespace engine

namespace game {

class HitRange;

// A thrown object: it flies an arc to its enemy and reports where it landed, with its damage
// and range factors, then goes back to its pool. It deals no damage itself; its thrower starts
// the real bullet at the landing point.
class FakeBullet : public SelfRecycle {
public:
    static constexpr std::string_view NOT_IN_TREE = "fake bullet not inside tree";
    static constexpr double MAX_LEAD_SPEED = 100.0;
    static constexpr float MIN_ARC = 30.0f;
    static constexpr float DOT_RADIUS = 5.0f;

    explicit FakeBullet(std::string name = "FakeBullet");

    // ---- Scene settings ----
    double rotate = 0.0;  // turns per second; 0: the sprite tilts along the arc instead
    double throw_y = 1.0;
    double damage_scale = 1.0;
    double range_scale = 1.0;
    double speed_scale = 1.0;
    double rotate_start = -std::numbers::pi / 4.0;
    double rotate_end = std::numbers::pi / 4.0;

    // ---- Run-time fields ----
    bool draw_dot = false;
    engine::Vec2 target;
    std::string type = "player";

    // The landing point, the damage factor and the range factor.
    engine::Signal<engine::Vec2, double, double> explode;

    // Shows the sprite and the shadow by the player's setting.
    void start();
    // Throws it at the enemy's owner at `speed` × speed_scale, leading a walking enemy when
    // aiming. Without an enemy it ends at once and reports nothing.
    void move(double speed, HitRange* enemy, bool aiming);
    void recycle() override;

    // How long a throw takes and how far ahead it lands: the lead speed v is the enemy's facing
    // times its speed, capped at +MAX_LEAD_SPEED; a target faster than the throw gets no lead.
    struct Aim {
        double duration = 0.0;
        float landing_x = 0.0f;
    };
    static Aim aim(float from_x, float enemy_x, double throw_speed, bool lead, double facing_speed);

    // One point of the arc at progress v in [0, 1] from start_y to end_y: the shadow's y on the
    // ground line and the object's y above it.
    std::pair<float, float> arc(double v, float start_y, float end_y) const;

    engine::CanvasItem* sprite() const { return sprite_; }
    engine::CanvasItem* shadow() const { return shadow_; }

protected:
    void ready() override;
    void physics_process(double delta) override;
    void draw() override;

private:
    void move_y(double v, float start_y, float end_y);
    void land();

    engine::CanvasItem* sprite_ = nullptr;
    engine::CanvasItem* shadow_ = nullptr;
    engine::Vec2 shadow_origin_;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
