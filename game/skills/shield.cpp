/*
 * Starts the opening of each direct ShieldSprite child whenever the scene enters the tree.
 */
#include "game/skills/shield.hpp"

#include "game/skills/shield_sprite.hpp"

namespace game {

void Shield::enter_tree() {
    AttachScene::enter_tree();
    for (const auto& child : children())
        if (auto* sprite = dynamic_cast<ShieldSprite*>(child.get())) sprite->start();
}

}  // namespace game
