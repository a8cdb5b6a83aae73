/*
 * Builds the thin bars over a fighter, stacks the visible ones and moves their fill. The
 * constructor creates them and ties each direct child's visibility signal to stack(), so showing
 * or hiding one closes or opens its row. Entering the tree records the base size that scale_xy
 * multiplies, init() applies the show flags and start values, and the ratio methods then move
 * single bars. The armour count also decides whether a full HP bar may hide.
 */
#include "game/combat/bars.hpp"

#include "engine/ui/progress_bar.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/segment_progress.hpp"

namespace game {
namespace {

// A fighter's bars are a few pixels high, thinner than the toolkit's bars may be: its own floor
// would make each one 8 px high and let the next bar down cover most of the one above.
class ThinBar : public engine::ProgressBar {
public:
    using engine::ProgressBar::ProgressBar;

protected:
    engine::Vec2 content_minimum_size() const override { return theme_stylebox("background").minimum_size(); }
};

engine::ProgressBar* make_bar(engine::Control* parent, const char* name, float y) {
    auto* bar = parent->make_child<ThinBar>(name);
    bar->set_range(0.0, 1.0);
    bar->set_show_percentage(false);
    bar->set_position({0.0f, y});
    bar->set_size({Bars::BASE_SIZE.x, Bars::HP_HEIGHT});
    return bar;
}

// Moves the bar, at once outside the tree (where no tween runs).
void move_to(engine::ProgressBar* bar, double v, double clamp) {
    if (bar->is_inside_tree()) Util::show_ratio(bar, v, clamp);
    else bar->set_value(Util::clamp_value(v, clamp));
}

}  // namespace

Bars::Bars(std::string name) : engine::Control(std::move(name)) {
    set_size(BASE_SIZE);
    hp_bar_ = make_bar(this, "HP", 0.0f);
    // The pip row is a child of the HP bar, not of this widget, so it is drawn only while the HP
    // bar is visible and takes no row of its own in stack().
    armor_bar_ = hp_bar_->make_child<SegmentProgress>("Armor");
    armor_bar_->set_size({BASE_SIZE.x, HP_HEIGHT});
    armor_bar_->hide();
    mp_bar_ = make_bar(this, "MP", HP_HEIGHT);
    exp_bar_ = make_bar(this, "EXP", 2 * HP_HEIGHT);
    bullet_bar_ = make_child<SegmentProgress>("Bullets");
    bullet_bar_->set_position({0.0f, HP_HEIGHT});
    bullet_bar_->set_size({BASE_SIZE.x, HP_HEIGHT});
    // A bar that shows or hides moves the ones below it up or down.
    for (const auto& child : children())
        if (auto* c = dynamic_cast<engine::Control*>(child.get())) c->visibility_changed.connect(this, [this] { stack(); });
    stack();
}

void Bars::stack() {
    const float height = initial_hp_height_ * y_scale_;
    float y = 0.0f;
    for (const auto& child : children()) {
        auto* c = dynamic_cast<engine::Control*>(child.get());
        // A hidden bar takes no height. At scale 1 with HP and mana shown they sit at y 0 and 4;
        // once HP hides, mana moves up to 0.
        if (!c || !c->is_visible()) continue;
        c->set_position({0.0f, y});
        c->set_size({size().x, height});
        y += height;
    }
    // The loop above sees direct children only, so the pip row is fitted here, at the HP bar's own
    // corner.
    armor_bar_->set_position({});
    armor_bar_->set_size({size().x, height});
}

void Bars::enter_tree() {
    initial_size_ = size();
    initial_hp_height_ = hp_bar_->size().y;
    over_ = false;
}

void Bars::init() {
    // Hidden first because show_hp_ratio returns early when show_hp is off, which leaves the bar
    // hidden.
    hp_bar_->hide();
    hp_bar_->set_value(1.0);
    show_hp_ratio(1.0);
    hp_bar_->set_fill_color(Colors::HP);
    mp_bar_->set_visible(show_mp);
    mp_bar_->set_value(svc().global_tree.start_mana());
    mp_bar_->set_fill_color(Colors::MP);
    exp_bar_->set_visible(show_exp);
    exp_bar_->set_value(0.0);
    exp_bar_->set_fill_color(Colors::PROGRESS);
    bullet_bar_->set_visible(show_bullets);
    bullet_bar_->set_count(0);
}

void Bars::scale_xy(float x, float y) {
    const engine::Vec2 s{initial_size_.x * x, initial_size_.y * y};
    set_size(s);
    // Centres the widget on the parent's origin with its bottom edge there, so it grows upward: a
    // 40 by 12 base at scale 1 lands at (-20, -12).
    set_position({-s.x / 2.0f, -s.y});
    y_scale_ = y;
    for (const auto& child : children())
        if (auto* c = dynamic_cast<engine::Control*>(child.get()))
            c->set_custom_minimum_size({c->custom_minimum_size().x, initial_hp_height_ * y});
    stack();
}

void Bars::show_over(bool b) { over_ = b; }
void Bars::show_boss_icon(bool b) { boss_icon_ = b; }
void Bars::tint_hp_bar(engine::Color c) { hp_bar_->set_fill_color(c); }

void Bars::init_armor(int c) {
    armor_count_ = std::max(0, c);
    armor_bar_->set_visible(armor_count_ > 0);
    if (armor_count_ <= 0) return;
    armor_bar_->init(armor_count_, Colors::ARMOR);
    armor_bar_->set_count(0);
    armor_bar_->reload(0.01);
    // Runs after the count is set, so a full HP bar that was hidden comes back to carry the pips.
    show_hp_ratio(hp_bar_->value());
}

bool Bars::cost_armor() {
    if (armor_count_ <= 0) return false;
    --armor_count_;
    armor_bar_->cost(1);
    if (armor_count_ <= 0) armor_bar_->hide();
    return true;
}

void Bars::reset_hp_bar() { hp_bar_->set_value(1.0); }

void Bars::show_hp_ratio(double v) {
    if (!show_hp) return;
    // Full HP hides the bar only when no pip is left. Losing the last pip does not hide it by
    // itself; that waits for the next call here.
    hp_bar_->set_visible(!(hide_hp_when_full && armor_count_ <= 0 && v >= 1.0));
    move_to(hp_bar_, v, C::BAR_CLAMP);
}

void Bars::show_mp_ratio(double v) {
    if (!mp_bar_->is_visible()) return;
    move_to(mp_bar_, v, 0.0);
}

void Bars::show_exp_ratio(double v) {
    if (!exp_bar_->is_visible()) return;
    move_to(exp_bar_, v, 0.0);
}

}  // namespace game
