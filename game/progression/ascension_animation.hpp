#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"
#include "game/progression/ascension_transitions.hpp"

namespace engine {
class AnimatedSprite2D;
class CPUParticles2D;
}  // namespace engine

namespace game {

// A sin's part of the ascension cut-scene: the boss walks in from the right and strikes. `over`
// goes out as soon as its last animation starts, so the scene goes on while it plays.
class AscensionAnimation : public engine::Node2D {
public:
    static constexpr float START_X = 1200.0f;
    static constexpr float END_X = 800.0f;
    static constexpr double WALK_TIME = 2.0;

    explicit AscensionAnimation(const AscensionTransitions::Row& row, std::string name = "AscensionAnimation");

    void start();

    engine::AnimatedSprite2D* boss() const { return boss_; }
    engine::CPUParticles2D* particles() const { return particles_; }
    bool finished() const { return over_sent_; }

    engine::Signal<> over;

protected:
    // The finish once the boss stands; it ends with over_once().
    virtual engine::Task destroy();
    void over_once();
    // Plays an animation of the boss (its attack stands in for one it lacks); the name played.
    std::string play_only(std::string_view name);
    // Until the animation played has ended.
    engine::Task wait_end(std::string anim);

private:
    engine::Task run();
    std::string animation_for(std::string_view name) const;

    AscensionTransitions::Row row_;
    engine::AnimatedSprite2D* boss_ = nullptr;
    engine::CPUParticles2D* particles_ = nullptr;
    bool over_sent_ = false;
};

}  // namespace game
