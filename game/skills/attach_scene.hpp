#pragma once
#include <string>

#include "engine/scene/node2d.hpp"
#include "game/core/recyclable.hpp"

namespace game {

// A scene shown on a target while one of its status effects lasts (ice, a net, a shield, a glow,
// a teleport flash). Pooled under its effect key; the pool calls recycle() when it comes back.
class AttachScene : public engine::Node2D, public Recyclable {
public:
    explicit AttachScene(std::string name = "AttachScene") { set_name(std::move(name)); }
    void recycle() override {}
};

}  // namespace game
