#pragma once
#include "game/skills/attach_scene.hpp"

namespace game {

// The shield over an invincible castle: every time it is placed, its sprites play their opening
// again.
class Shield : public AttachScene {
public:
    Shield() : AttachScene("Shield") {}

protected:
    void enter_tree() override;
};

}  // namespace game
