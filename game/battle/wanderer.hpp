#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {
class Task;
class Timer;
class Tween;
}  // namespace engine

namespace game {

class Character;
class GrassAndSand;

// Moves one hero's figure about the town: idle for a few seconds, a short stroll, idle again. A
// hero on a task-board mission hurries to the exit and waits there until it comes back; a hero
// placed on the castle fades away. Paths come from the ground's walking area.
class Wanderer : public engine::Node2D {
public:
    static constexpr std::array<std::string_view, 2> ACTIONS = {"idle", "move"};
    static constexpr double SUPER_FAST_MOVE = 250.0;
    static constexpr double FAST_MOVE = 150.0;
    static constexpr double SLOW_MOVE = 50.0;
    static constexpr double MIN_WAIT = 2.0;
    static constexpr double MAX_WAIT = 10.0;
    static constexpr double STROLL_MIN = 100.0;
    static constexpr double STROLL_MAX = 200.0;

    Wanderer();
    ~Wanderer() override;

    // Takes over the figure: it goes into the ground's depth-sorted layer, at the exit when the
    // hero is out, else at the entry, and the wanderer starts.
    void add_character(Character* character, GrassAndSand* navigation, bool is_out);
    // "move" (with the wanderers setting on) or "idle" at once; the zero point as target means
    // a goal still to be chosen.
    void do_action(std::string_view action, engine::Vec2 target = {});
    // The mission order: out to the exit, or back into town.
    void move(bool out);
    void disappear();
    void show_character();

    Character* character() const;
    const std::string& current_action() const { return current_action_; }
    const std::vector<engine::Vec2>& path() const { return path_; }
    double speed() const { return speed_; }
    bool out() const { return out_; }
    bool start_timer() const { return start_timer_; }
    bool should_visible() const { return should_visible_; }
    engine::Color line_color() const { return line_color_; }
    engine::Timer& timer() const { return *timer_; }
    bool moving() const { return moving_; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    engine::Task begin();
    void set_wait_time();
    void on_timeout();
    void start_move(double base_speed, bool mission, engine::Vec2 target);
    void wait_for_next();
    void apply_visibility();
    void play(std::string_view action);
    bool wanderers_on() const;

    engine::Weak<Character> character_;
    GrassAndSand* navigation_ = nullptr;
    engine::Timer* timer_ = nullptr;
    std::string current_action_ = "idle";
    std::vector<engine::Vec2> path_;
    double speed_ = 0.0;
    bool out_ = false;
    bool start_timer_ = true;
    bool should_visible_ = true;
    bool moving_ = false;
    engine::Color line_color_;
    std::shared_ptr<engine::Tween> fade_;
    engine::Connection show_wanderers_;
};

}  // namespace game
