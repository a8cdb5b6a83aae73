/*
 * Flashes two circle markers, at a jump's start and its end, on one parallel tween. The markers
 * exist from construction, but the start colour is set on entering the tree, so a flash has to
 * come after that.
 */
#include "game/skills/teleport.hpp"

#include "engine/time/tween.hpp"
#include "game/core/log.hpp"
#include "game/skills/circle_marker.hpp"
#include "game/skills/teleport_enemy.hpp"

namespace game {

Teleport::Teleport(std::string name) : AttachScene(std::move(name)) {
    from_ = make_child<CircleMarker>("From");
    to_ = make_child<CircleMarker>("To");
}

void Teleport::enter_tree() {
    AttachScene::enter_tree();
    start_color = engine::Color{0.07f, 0.65f, 1.2f, 0.9f};
}

void TeleportEnemy::enter_tree() {
    // The base sets its own colour on entry, so the yellow has to be written after this call.
    Teleport::enter_tree();
    start_color = engine::Color{0.8f, 0.8f, 0.3f, 0.9f};
}

void Teleport::teleport(float r, engine::Vec2 from, engine::Vec2 to) {
    from_->set_radius(r);
    // Each circle is raised by two radii: r = 10 and from.y = 300 put it at y = 280.
    from_->set_global_position({from.x, from.y - 2.0f * r});
    to_->set_radius(r);
    to_->set_global_position({to.x, to.y - 2.0f * r});
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        recycle();
        return;
    }
    // Ends a flash still running, so that two tweens never write the same markers.
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    const engine::Color clear = start_color.with_alpha(0.0f);
    for (CircleMarker* m : {from_, to_}) {
        tween_->tween_property<engine::Color>([m](engine::Color c) { m->set_color(c); }, start_color, clear, FADE);
        tween_->tween_property<engine::Vec2>([m](engine::Vec2 s) { m->set_scale(s); }, SCALE_FROM, SCALE_TO, FADE);
    }
}

void Teleport::recycle() {
    if (tween_) tween_->kill();
    tween_.reset();
}

}  // namespace game
