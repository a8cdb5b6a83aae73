#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"

namespace engine {
class CanvasItem;
class StyleBox;
class Timer;
class Tween;
}  // namespace engine

namespace game {

// Seasons and day-night of the town and the battlefield. It keeps no time itself: the castle's
// day-night timer calls change_day and change_color. Its three keys live in the battle scene's
// "Game" section, merged beside the scene's own. A node only so that its colour tweens run, also
// while the tree is paused.
class Weather : public engine::Node {
public:
    static constexpr std::string_view SAVE_KEY = "Game";
    static constexpr int SEASONS = 4;
    static constexpr double CHANGE_COLOR_DURATION = 2.0;
    static constexpr float DAY_PANEL_ALPHA = 0.35f;
    static constexpr float NIGHT_PANEL_ALPHA = 0.15f;

    // What each colour-changing material is tinted with; the nodes that draw with one register
    // themselves below.
    enum class Target { Ground, Background, BuildingPopup, Building };

    Weather();
    ~Weather() override;

    // 0 spring, 1 summer, 2 autumn, 3 winter.
    int color_index = 0;
    bool is_day = true;
    // The player's lock; it counts only while the lock research is learned.
    bool weather_locked = false;
    bool winter = false;
    // The full-screen night overlay (registered by the run controller); may be absent.
    engine::Weak<engine::CanvasItem> day_night_node;
    // The castle's day-night timer (registered by the castle).
    engine::Weak<engine::Timer> timer;
    // The HUD's shared half-transparent panel style, when it has one.
    std::shared_ptr<engine::StyleBox> panel_style;

    // The display switch: with it off the overlay stays hidden and the panels keep their day
    // alpha, but is_day still turns.
    bool day_night() const { return day_night_; }
    void set_day_night(bool on);
    bool is_night() const { return !is_day && day_night_; }
    // The weather lock in effect: the player's lock with the lock research learned.
    bool locked() const;

    // Moves to the next season (add_index), or applies the current one again, or the defeat
    // tint (lose; buildings then keep theirs). 0 s applies at once.
    void change_color(double duration = CHANGE_COLOR_DURATION, bool add_index = true, bool lose = false);
    // Turns day into night or back (revert), re-applies the display and recomputes the bonuses.
    void change_day(bool revert = true);
    // First season and daylight wherever the research for them is missing.
    void reset_weather();

    // Current colour of each material, and the nodes drawn with it (modulated as it changes).
    engine::Color color(Target t) const { return colors_[static_cast<int>(t)]; }
    void add_target(Target t, engine::CanvasItem* item);
    float panel_alpha() const { return panel_alpha_; }
    float overlay_alpha() const;

    // Sent on every run of the display setter: each turn of day or night and each change of the
    // display setting.
    engine::Signal<> day_night_changed;
    // After each turn of day or night: the boost registry recomputes the weather bonuses.
    engine::Signal<> turned;
    // At every colour change: the swipe trail takes a new light colour.
    engine::Signal<> colors_changing;

    void on_save_all();
    void on_load_all();
    void on_start_ascension();

private:
    void set_color(Target t, engine::Color c);
    void set_panel_alpha(float a);
    void set_overlay_alpha(float a);

    bool day_night_ = true;
    engine::Color colors_[4];
    std::vector<engine::Weak<engine::CanvasItem>> targets_[4];
    float panel_alpha_ = DAY_PANEL_ALPHA;
    std::shared_ptr<engine::Tween> color_tween_;
    std::shared_ptr<engine::Tween> display_tween_;
    engine::Connection ascension_;
};

}  // namespace game
