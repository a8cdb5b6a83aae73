#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/control.hpp"
#include "game/progression/dialogues.hpp"

namespace engine {
class AnimatedSprite2D;
class ColorRect;
class Node2D;
class Timer;
class Tween;
}  // namespace engine

namespace game {

class AscensionAnimation;
class Castle;
class Dialogue;

// The cut-scene of an ascension or a new world, a scene of its own in place of the main scene:
// a copy of the castle at night, the coming sin's talk and strike, the black-hole mage's talk and
// the time skill. At its end the prestige change is applied once, saved, and the game reloads
// from its loader so every service reads its rewritten section.
class AscensionTransition : public engine::Control {
public:
    static constexpr std::string_view SCENE = "AscensionTransition";
    // The loading scene the HUD changes to: it loads the cut-scene behind a progress bar.
    static constexpr std::string_view LOADER_SCENE = "AscensionLoader";
    static constexpr double MOVE_CAMERA = 1.5;
    static constexpr engine::Color NIGHT_END_COLOR{0.0f, 0.0f, 0.0f, 0x66 / 255.0f};
    static constexpr double PAUSE = 0.6;
    static constexpr double TIME_SKILL = 2.0;
    static constexpr float SHAKE = 10.0f;
    static constexpr double SHAKE_STEP = 0.1;

    explicit AscensionTransition(std::string name = std::string(SCENE));
    ~AscensionTransition() override;

    // Registers the cut-scene and its loading scene. Repeating it changes nothing.
    static void register_scenes();

    // The cut-scene key: a sin, or Ascensions::START_NEW_WORLD.
    const std::string& current() const { return current_; }
    bool new_world() const { return new_world_; }
    // The ascension (or new world) has been applied.
    bool applied() const { return applied_; }
    bool shaking() const { return shaking_; }

    Dialogue* dialogue() const { return dialogue_; }
    Castle* castle() const { return castle_; }
    engine::ColorRect* night() const { return night_; }
    engine::AnimatedSprite2D* time_sprite() const { return time_; }
    engine::AnimatedSprite2D* black_hole() const { return black_hole_; }
    AscensionAnimation* animation() const { return animation_; }
    engine::Node2D* castle_root() const { return castle_root_; }

protected:
    void ready() override;
    void on_resized() override;

private:
    engine::Task ascension_sequence();
    engine::Task new_world_sequence();
    engine::Task play_dialogue(const DialogueScript& lines);
    engine::Task pause();
    engine::Task time_skill();
    engine::Task shake();
    void start_shaking();
    void on_skip();
    // Applies the ascension or the new world and reloads the game; only the first call acts.
    void apply();

    std::string current_ = "sloth";
    bool new_world_ = false;
    bool applied_ = false;
    bool shaking_ = false;
    engine::Node2D* castle_root_ = nullptr;
    Castle* castle_ = nullptr;
    engine::ColorRect* night_ = nullptr;
    engine::Timer* pause_timer_ = nullptr;
    engine::AnimatedSprite2D* time_ = nullptr;
    engine::AnimatedSprite2D* black_hole_ = nullptr;
    Dialogue* dialogue_ = nullptr;
    AscensionAnimation* animation_ = nullptr;
    std::shared_ptr<engine::Tween> night_tween_;
    engine::TaskHandle sequence_;
};

}  // namespace game
