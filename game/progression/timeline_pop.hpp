#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Control;
class Label;
class ProgressBar;
class RichTextLabel;
class Tween;
}  // namespace engine

namespace game {

// The current timeline: what it allows, the goal that opens the next one (wave 200, then its
// sins), the ball of space-time with its upgrade, a save export and, once the world is saved,
// the way to a new world.
class TimelinePop : public Pop {
public:
    static constexpr engine::Color BALL_COLOR = engine::Color::rgba8(0xe8, 0xc5, 0x11);
    static constexpr engine::Color BALL_FLASH{1.4f, 1.1f, 0.4f, 1.0f};
    static constexpr double FLASH_TIME = 0.3;

    explicit TimelinePop(std::string name = "TimelinePop");
    ~TimelinePop() override;

    void pop() override;
    void refresh();
    // The wallet covers every price of the next ball level.
    bool can_afford() const;
    void check_affordable();
    void on_upgrade();
    void on_meta(const std::string& key);
    void on_start_new_world();
    void on_export();

    // The goal's progress, 0 to 1, and what the ball shows of it (half full at 0).
    double goal_progress() const { return goal_progress_; }
    double ball_fill() const;

    engine::RichTextLabel* timeline_text() const { return timeline_; }
    engine::RichTextLabel* goal_text() const { return goal_; }
    engine::RichTextLabel* ball_text() const { return ball_text_; }
    engine::ProgressBar* ball() const { return ball_; }
    engine::Button* upgrade_button() const { return upgrade_; }
    engine::Button* export_button() const { return export_; }
    engine::Control* new_world_row() const { return new_world_row_; }
    engine::Button* new_world_button() const { return new_world_button_; }
    // The price shown in the row of a currency; empty for a key that is no currency.
    std::string price_text(const std::string& currency) const;

    engine::Signal<> new_world;

private:
    void show_goal();
    void show_ball();
    void flash();

    engine::RichTextLabel* timeline_ = nullptr;
    engine::RichTextLabel* goal_ = nullptr;
    engine::RichTextLabel* ball_text_ = nullptr;
    engine::ProgressBar* ball_ = nullptr;
    engine::Button* upgrade_ = nullptr;
    engine::Button* export_ = nullptr;
    engine::Control* new_world_row_ = nullptr;
    engine::Button* new_world_button_ = nullptr;
    std::map<std::string, engine::Label*, std::less<>> prices_;
    std::shared_ptr<engine::Tween> flash_;
    double goal_progress_ = 0.0;
};

}  // namespace game
