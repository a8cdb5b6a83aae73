/*
 * Extends a line to a new point in random zigzag steps, then starts a one-shot timer whose timeout
 * emits to_end. current_start carries the last end over to the next call, so successive calls form
 * one chain.
 */
#include "game/skills/link.hpp"

#include <algorithm>

#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"

namespace game {

Link::Link() {
    set_name("Link");
    set_width(DEFAULT_WIDTH);
    timer_ = make_child<engine::Timer>("Timer");
    timer_->set_one_shot(true);
    timer_->timeout.connect([this] { to_end.emit(); });
}

void Link::link(engine::Vec2 to) {
    if (points().empty()) add_point(current_start);
    // Points are relative to the line's position, while the argument is global.
    current_end = to - global_position();
    const float distance = current_start.distance_to(current_end);
    float walked = 0.0f;
    engine::Vec2 p = current_start;
    // A distance of 300 gives steps of 10 to 30; a distance of 60 gives 2 to 10.
    const float shortest = std::max(distance / 30.0f, 1.0f);
    const float longest = std::max(distance / 10.0f, 10.0f);
    auto& random = engine::global_random();
    // Stops once no more than the longest step remains, so a step cannot overshoot the end.
    while (walked < distance && distance - walked > longest) {
        const engine::Vec2 s =
            p.direction_to(current_end) * static_cast<float>(random.randf_range(shortest, longest));
        // Only the drawn point is turned; p moves on along the straight line, so the deviations do
        // not add up.
        add_point(p + s.rotated(static_cast<float>(random.randf_range(-angle, angle))));
        p = p + s;
        walked = current_start.distance_to(p);
    }
    add_point(current_end);
    current_start = current_end;
    timer_->start(REACH_TIME);
}

}  // namespace game
