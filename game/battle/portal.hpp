#pragma once
#include <memory>
#include <string>

#include "engine/math/vec2.hpp"
#include "engine/scene/animated_sprite_2d.hpp"

namespace engine {
class Task;
class Tween;
}  // namespace engine

namespace game {

// A monster portal: it opens ("show"), swirls ("summon") and flashes for every monster that
// comes through it, then closes ("hide"). A mirrored twin ("Right") plays the same animation.
class Portal : public engine::AnimatedSprite2D {
public:
    static constexpr double FLASH_DURATION = 0.3;
    static constexpr engine::Color BOSS_FLASH{3.5f, 1.5f, 1.5f, 1.0f};
    static constexpr engine::Color FLASH{2.2f, 2.2f, 2.2f, 1.0f};
    static constexpr float BOSS_GROW = 1.2f;
    static constexpr float GROW = 1.05f;

    explicit Portal(std::string name = "Portal");

    // Returns when the monster may appear: one frame after the flash starts (after the opening
    // when the portal was closed).
    engine::Task summon(bool is_boss);
    // Returns once the portal is closed.
    engine::Task stop_summon();
    void force_stop();

    // Open from its first monster of a wave until it closes; how many came through meanwhile.
    bool opened() const { return opened_; }
    int summoned() const { return summoned_; }

    engine::AnimatedSprite2D& right() const { return *right_; }
    engine::Vec2 origin_scale() const { return origin_scale_; }

protected:
    void ready() override;

private:
    void play_both(const std::string& name);
    void flash(bool is_boss);

    engine::AnimatedSprite2D* right_ = nullptr;
    bool opened_ = false;
    int summoned_ = 0;
    engine::Vec2 origin_scale_{1.0f, 1.0f};
    std::shared_ptr<engine::Tween> flash_;
};

}  // namespace game
