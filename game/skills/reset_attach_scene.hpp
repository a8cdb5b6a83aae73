#pragma once
#include <string>

#include "game/skills/attach_scene.hpp"

namespace game {

// An attached scene whose "Front" animation starts from its first frame each time the scene is
// taken from its pool again.
class ResetAttachScene : public AttachScene {
public:
    explicit ResetAttachScene(std::string name = "ResetAttachScene") : AttachScene(std::move(name)) {}
    void recycle() override;
};

}  // namespace game
