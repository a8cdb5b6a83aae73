#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"
#include "game/core/global.hpp"

namespace engine {
class AnimatedSprite2D;
class Label;
class Task;
class Tween;
}  // namespace engine

namespace game {

// The title: the game's name drops in, a hero of one of four pairs plays its attack and walks
// off after its projectile, and the background slides away to show the town.
class Start : public engine::Control {
public:
    static constexpr float BG_END_X = -7.0f;
    static constexpr float BG_END = Global::CASTLE_OFFSET_X + BG_END_X;  // 997
    static constexpr float MOVE_DIS = 3500.0f;
    static constexpr float LABEL_Y_START = -300.0f;
    static constexpr float BG_Y_MOVE = 140.0f;
    static constexpr float CLOUD_MOVE_SCALE = 1.0f;
    static constexpr double SKIP_TIME = 0.3;
    static constexpr int TITLE_FONT_SIZE = 72;

    struct Pair {
        std::string_view key;
        std::string_view hero;    // hero key of the scene descriptions
        std::string_view bullet;  // bullet pool key; empty: none
        std::string_view action;  // the action animation
        int weight;
    };
    static const std::array<Pair, 4>& PAIRS();
    // One pair key by weight (the shared generator).
    static std::string draw_pair();
    // The skip's duration: 0.3 s times the share of the background's slide still to go; 0 when
    // the background started at its end, never outside 0 to 0.3.
    static double skip_duration(float bg_x, float first_x);

    Start();
    ~Start() override;

    // Emitted once, when the title ends or is skipped.
    engine::Signal<> animation_finished;

    // Ends the title early, at most once.
    void skip();
    // Ends the title, at most once: town music, animation_finished, the cloud layer home.
    void finish();

    bool finished() const { return finished_; }
    bool skipping() const { return skipping_; }
    const std::string& pair() const { return pair_; }
    engine::Label& title() const { return *label_; }
    engine::Control& background() const { return *bg_; }
    float background_first_x() const { return bg_first_x_; }
    engine::AnimatedSprite2D* character() const { return character_; }
    engine::AnimatedSprite2D* projectile() const { return projectile_; }
    // The title's text width as measured when it was centred.
    float title_width() const { return title_width_; }

protected:
    void enter_tree() override;

private:
    engine::Task run();
    engine::Task actions();
    engine::Task leave();
    void place_pair();

    engine::Control* bg_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::AnimatedSprite2D* character_ = nullptr;
    engine::AnimatedSprite2D* projectile_ = nullptr;
    engine::Vec2 label_first_;
    float bg_first_x_ = 0.0f;
    float cloud_start_x_ = 0.0f;
    float title_width_ = 0.0f;
    std::string pair_;
    std::shared_ptr<engine::Tween> tween_;
    bool finished_ = false;
    bool skipping_ = false;
    bool started_ = false;
};

}  // namespace game
