/*
 * Gives a boss its taller bars and rampage text on its first entry into the tree, and blinks its
 * sprite when it is hit.
 */
#include "game/combat/boss.hpp"

#include <algorithm>

#include "engine/scene/animated_sprite_2d.hpp"
#include "game/combat/bars.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

Boss::Boss(std::string name) : Monster(std::move(name)) {}

void Boss::enter_tree() {
    Monster::enter_tree();
    // The base runs on every entry, while these settings are written once, so later changes to
    // them survive a re-entry.
    if (boss_entered_) return;
    boss_entered_ = true;
    bar_y_scale = 2.0;
    show_rampage_text = true;
    bars().hide_hp_when_full = false;
}

void Boss::on_hit_tween() {
    // blinking_ drops hits that land during a blink, so two loops never write the alpha together.
    if (!is_inside_tree() || svc().global.less_effect.get() || blinking_) return;
    blinking_ = true;
    engine::run(this, [this]() -> engine::Task {
        constexpr double kFrame = 1.0 / 60.0;
        auto alpha = [this](double a) {
            sprite().set_self_modulate(sprite().self_modulate().with_alpha(static_cast<float>(a)));
        };
        for (double t = 0.0; t < 0.2;) {
            co_await engine::next_frame();
            t += kFrame;
            alpha(1.0 - 0.5 * std::min(t / 0.2, 1.0));
        }
        for (double t = 0.0; t < 0.1;) {
            co_await engine::next_frame();
            t += kFrame;
            alpha(0.5 + 0.5 * std::min(t / 0.1, 1.0));
        }
        blinking_ = false;
    });
}

}  // namespace game
