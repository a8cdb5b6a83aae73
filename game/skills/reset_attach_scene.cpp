/*
 * Rewinds the "Front" animation on recycling; a scene without such a child is left alone.
 */
#include "game/skills/reset_attach_scene.hpp"

#include "engine/scene/animated_sprite_2d.hpp"

namespace game {

void ResetAttachScene::recycle() {
    if (auto* front = dynamic_cast<engine::AnimatedSprite2D*>(find_child("Front"))) front->set_frame(0);
}

}  // namespace game
