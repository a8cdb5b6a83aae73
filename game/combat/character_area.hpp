#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/physics/area2d.hpp"

namespace game {

// A side's collision area on the battlefield. Its side decides what it scans: a player area the
// enemy bodies and the walls, an enemy area the player bodies and the walls, never its own side.
// Scan-only kinds (seek areas, bullet sensors) set only the mask; a body sets its layer as well.
class CharacterArea : public engine::Area2D {
public:
    static constexpr std::uint32_t PLAYER_LAYER = 1;
    static constexpr std::uint32_t ENEMY_LAYER = 2;
    static constexpr std::uint32_t WALL = 128;

    enum class CollisionUse { Mask, Layer, Both };

    explicit CharacterArea(std::string name = "CharacterArea");

    // The layer bit of a side, and what an area of that side scans.
    static std::uint32_t layer_of(std::string_view side);
    static std::uint32_t mask_of(std::string_view side);

    const std::string& type() const { return type_; }
    // "player" or "enemy"; any other text is refused with a warning. Applies the layers.
    void set_type(std::string_view side);

    // The body is there but is no valid target (stealth, going down, reviving).
    bool hiding() const { return hiding_; }
    void set_hiding(bool b);
    engine::Signal<bool> hiding_changed;

    virtual CollisionUse collision_type() const { return CollisionUse::Mask; }

protected:
    void apply_layers();

private:
    std::string type_ = "player";
    bool hiding_ = false;
};

}  // namespace game
