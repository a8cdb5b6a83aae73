#pragma once
#include <string>
#include <string_view>

#include "engine/math/vec2.hpp"
#include "engine/scene/line_2d.hpp"
#include "engine/time/task.hpp"
#include "game/battle/saved_curve.hpp"

namespace engine {
class Timer;
struct InputEvent;
}  // namespace engine

namespace game {

class Bullet;
class Status;

// The player's swipe and clicks: one fighter of the player's side named "Swipe" with a stat
// block of its own. Moving the pointer draws a fading trail whose newest segment hits every enemy
// it crosses; a click hits every enemy under the pointer; during a run a click also happens by
// itself every 2 s of game time, and the "swipe_all" boost adds a periodic hit on the whole
// field. Nothing hits while the game is paused or outside a battle.
class MouseLine : public engine::Line2D {
public:
    static constexpr int MAX = 20;
    static constexpr float RADIUS = 5.0f;
    static constexpr double HIT_ALL_INTERVAL = 4.0;
    static constexpr double HIT_CLICK_INTERVAL = 2.0;
    // Pointer moves shorter than this are ignored.
    static constexpr float MIN_MOVE = 5.0f;
    static constexpr double CLICK_TIME = 0.1;
    static constexpr double HIT_ALL_TIME = 0.5;
    static constexpr double TRAIL_TICK = 0.05;
    static constexpr int RUN_OUT_TICKS = 10;
    static constexpr float CLICK_RADIUS = 10.0f;
    // The swipe's own mouse cursor in a battle, and the look of a click; the tip is the hot spot.
    static constexpr std::string_view CURSOR_NORMAL = "art/ui/cursor.png";
    static constexpr std::string_view CURSOR_PRESSED = "art/ui/cursor_pressed.png";
    static constexpr engine::Vec2i CURSOR_HOTSPOT{2, 1};

    MouseLine();
    ~MouseLine() override;

    std::string character_key = "Swipe";
    std::string type = "player";
    std::string character_name() const { return character_key; }
    Status* status() const { return status_; }
    const SavedCurve& curve() const { return curve_; }
    engine::Vec2 last_position() const { return last_position_; }
    int points_run_out_counter() const { return points_run_out_counter_; }
    double fullscreen_bullet_timer() const { return fullscreen_bullet_timer_; }
    double click_hit_timer() const { return click_hit_timer_; }
    Bullet& swipe_bullet() const { return *swipe_bullet_; }
    Bullet& click_bullet() const { return *click_bullet_; }
    Bullet& fullscreen_bullet() const { return *fullscreen_bullet_; }
    bool cursor_pressed() const { return cursor_pressed_; }
    // The cursor that should show now: the pressed or normal image during a battle with the
    // swipe on and the window focused, else none (the system cursor).
    std::string_view wanted_cursor() const;
    // Puts the wanted cursor up when another one shows.
    void refresh_cursor();

    // (research level + 1 + the run's swipe level) x the run's swipe factor x 2 x the swipe
    // boost; 0 with the player's swipe setting off.
    static double swipe_damage();
    // Brings the stat block, the critical chance and the trail's opacity up to date.
    void recompute();

    // ---- Pointer input ---------------------------------------------------------------------
    void input(const engine::InputEvent& event);
    void pointer_moved(engine::Vec2 p);
    void click();
    void touch(engine::Vec2 p, bool pressed);

protected:
    void ready() override;
    void process(double delta) override;
    void draw() override;

private:
    void refresh_line();
    void refresh_swipe_working();
    void on_trail_tick();
    void hit_all();
    void hit_all_step(double delta);
    engine::Task lower_click_flag();
    engine::Task lower_hit_all_flag();
    static bool battle_running();
    bool game_paused() const;

    Status* status_ = nullptr;
    Bullet* swipe_bullet_ = nullptr;
    Bullet* click_bullet_ = nullptr;
    Bullet* fullscreen_bullet_ = nullptr;
    engine::Timer* click_timer_ = nullptr;
    engine::Timer* hit_all_timer_ = nullptr;
    engine::Timer* trail_timer_ = nullptr;
    SavedCurve curve_;
    engine::Vec2 last_position_{};
    engine::Vec2 last_bullet_position_{};
    int points_run_out_counter_ = 0;
    double fullscreen_bullet_timer_ = 0.0;
    double click_hit_timer_ = 0.0;
    bool cursor_pressed_ = false;
    std::string refused_cursor_;  // the cursor image the window last refused
};

}  // namespace game
