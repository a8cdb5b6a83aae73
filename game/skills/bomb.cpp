/*
 * Looks up the light under the sprite and makes its alpha swing between 1 and 0.5. A bomb without
 * that node simply has no blink.
 */
#include "game/skills/bomb.hpp"

#include "engine/scene/canvas_item.hpp"
#include "engine/time/tween.hpp"
#include "game/combat/status.hpp"

namespace game {

void Bomb::ready() {
    FakeBullet::ready();
    engine::Node* sprite_node = find_child("Sprite");
    auto* light = sprite_node ? dynamic_cast<engine::CanvasItem*>(sprite_node->find_child("Light")) : nullptr;
    if (!light) return;
    blink_ = engine::create_tween(this);
    blink_->set_loops(0);
    // The colour is read anew at each step, so only its alpha is overwritten.
    auto alpha = [light](float a) {
        engine::Color c = light->modulate();
        c.a = a;
        light->set_modulate(c);
    };
    // The two fades run in turn, which makes one blink every 0.4 seconds.
    blink_->tween_method<float>(alpha, 1.0f, 0.5f, 0.2);
    blink_->tween_method<float>(alpha, 0.5f, 1.0f, 0.2);
}

}  // namespace game
