#pragma once
#include <string>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class ProgressBar;
}

namespace game {

class SegmentProgress;

// The bars above a fighter's head: hit points (with the armour pip row inside it), mana,
// experience and ammunition, plus the boss border and icon.
class Bars : public engine::Control {
public:
    static constexpr engine::Vec2 BASE_SIZE{40.0f, 12.0f};
    static constexpr float HP_HEIGHT = 4.0f;

    explicit Bars(std::string name = "Bars");

    bool show_hp = true;
    bool show_mp = true;
    bool show_exp = false;
    bool show_bullets = false;
    bool hide_hp_when_full = true;

    engine::ProgressBar& hp_bar() const { return *hp_bar_; }
    engine::ProgressBar& mp_bar() const { return *mp_bar_; }
    engine::ProgressBar& exp_bar() const { return *exp_bar_; }
    SegmentProgress& bullet_bar() const { return *bullet_bar_; }
    SegmentProgress& armor_bar() const { return *armor_bar_; }
    int armor_count() const { return armor_count_; }
    bool over_shown() const { return over_; }
    bool boss_icon_shown() const { return boss_icon_; }

    // Every bar back to its start state: HP full and hidden while full, mana at the research
    // start share, experience and ammo at 0.
    void init();
    void scale_xy(float x, float y);
    void show_over(bool b);
    void show_boss_icon(bool b);
    void tint_hp_bar(engine::Color c);
    void init_armor(int c);
    // False when no pip is left; else one pip goes.
    bool cost_armor();
    void reset_hp_bar();
    void show_hp_ratio(double v);
    void show_mp_ratio(double v);
    void show_exp_ratio(double v);

protected:
    void enter_tree() override;

private:
    // The shown bars one under the other from the top, each as wide as the widget and as high as
    // the HP bar's start height times the vertical scale.
    void stack();

    engine::ProgressBar* hp_bar_ = nullptr;
    engine::ProgressBar* mp_bar_ = nullptr;
    engine::ProgressBar* exp_bar_ = nullptr;
    SegmentProgress* bullet_bar_ = nullptr;
    SegmentProgress* armor_bar_ = nullptr;
    int armor_count_ = 0;
    bool over_ = false;
    bool boss_icon_ = false;
    engine::Vec2 initial_size_ = BASE_SIZE;
    float initial_hp_height_ = HP_HEIGHT;
    float y_scale_ = 1.0f;
};

}  // namespace game
