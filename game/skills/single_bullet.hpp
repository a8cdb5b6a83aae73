#pragma once
#include "engine/time/timer.hpp"
#include "game/combat/status.hpp"
#include "game/skills/bullet.hpp"

namespace game {

// A bullet that flies every frame along its direction: toward the castle when aimed at it, after
// its target when homing, and, with `attach_bullet`, sticking to what it struck to strike it
// again every `attach_damage_interval` seconds.
class SingleBullet : public Bullet {
public:
    // How far a player bullet may leave the field upwards or downwards before it met a wall.
    static constexpr float Y_MARGIN = 10.0f;
    static constexpr float FIELD_HEIGHT = 576.0f;

    explicit SingleBullet(std::string name = "SingleBullet") : Bullet(std::move(name)) { set_process(false); }

    // ---- Scene settings ----
    bool rotate = true;       // turn to face the direction
    double self_rotate = 0.0;  // turns per second added on top

    bool attaching = false;
    bool keep_attaching = false;  // stay stuck while the target hides
    double attach_scale = 1.0;    // on damage_scale after each strike while stuck

    void start() override;
    void start_attach_attack(HitRange* area) override;
    void recycle_self() override;
    void recycle() override;
    engine::Timer* attack_timer() const { return attack_timer_.get(); }

protected:
    void ready() override;
    void process(double delta) override;

private:
    // The target exists and its owner is alive; otherwise the bullet ends.
    bool has_target();
    void on_attack_timer_timeout();

    engine::Weak<engine::Timer> attack_timer_;
};

}  // namespace game
