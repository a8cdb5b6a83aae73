/*
 * Owns the swipe line, passes pointer events on to it and gives it a first random colour once the
 * node is ready.
 */
#include "game/battle/mouse_tracker.hpp"

#include "engine/util/random.hpp"
#include "game/battle/mouse_line.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

MouseTracker::MouseTracker() : engine::Node("MouseTracker") { line_ = make_child<MouseLine>(); }

void MouseTracker::ready() {
    engine::Node::ready();
    change_color();
}

void MouseTracker::change_color() {
    if (has_services() && svc().global.less_effect) return;
    engine::Random& rng = colors_;
    const engine::Color c{static_cast<float>(rng.randf()), static_cast<float>(rng.randf()),
                          static_cast<float>(rng.randf()), 1.0f};
    // Mixing half white in keeps each channel at 0.5 or above: a random 0.2 becomes 0.6, so no
    // draw gives a dark trail.
    line_->set_color(c.lerp(engine::colors::kWhite, 0.5f).with_alpha(line_->color().a));
}

void MouseTracker::input(const engine::InputEvent& event) { line_->input(event); }

}  // namespace game
