#pragma once
#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "game/skills/attach_scene.hpp"

namespace engine {
class Tween;
}

namespace game {

class CircleMarker;

// The flash of a jump: two circles, where the jumper left and where it landed, that widen and
// fade over FADE seconds. The scene then stays, unseen, until its effect ends.
class Teleport : public AttachScene {
public:
    static constexpr double FADE = 0.2;
    static constexpr const char* NOT_IN_TREE = "teleport not inside tree";
    static constexpr engine::Vec2 SCALE_FROM{0.1f, 0.2f};
    static constexpr engine::Vec2 SCALE_TO{1.0f, 2.0f};

    explicit Teleport(std::string name = "Teleport");

    // White until the scene enters the tree; then its own start colour.
    engine::Color start_color = engine::colors::kWhite;

    // Called by the jumper after it moved (r: its radius; from and to: its old and new place).
    void teleport(float r, engine::Vec2 from, engine::Vec2 to);
    void recycle() override;

    CircleMarker& from_marker() const { return *from_; }
    CircleMarker& to_marker() const { return *to_; }

protected:
    void enter_tree() override;

private:
    CircleMarker* from_ = nullptr;
    CircleMarker* to_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
