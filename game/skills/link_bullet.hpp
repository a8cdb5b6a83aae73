#pragma once
#include <array>
#include <vector>

#include "engine/math/color.hpp"
#include "game/skills/direct_bullet.hpp"

namespace game {

class Link;

// A lightning chain: lines that grow to the target, strike it when they arrive, and grow on to
// each rebound target from the last one. More damage against paralysed targets.
class LinkBullet : public DirectBullet {
public:
    // The three lines, widest first.
    static constexpr std::array<engine::Color, 3> COLORS = {
        engine::Color{1.0f, 215.0f / 255.0f, 0.0f, 239.0f / 255.0f},
        engine::Color{252.0f / 255.0f, 237.0f / 255.0f, 78.0f / 255.0f, 207.0f / 255.0f},
        engine::Color{1.0f, 243.0f / 255.0f, 118.0f / 255.0f, 175.0f / 255.0f},
    };
    static constexpr engine::Color INVISIBLE_LINK_COLOR{1.0f, 1.0f, 1.0f, 0.0f};

    LinkBullet() : DirectBullet("LinkBullet") {}

    bool show_link = true;  // scene setting
    std::vector<Link*> links;
    engine::Vec2 self_global_position{};  // the enemy last aimed at
    double damage_to_paralyze = 1.0;

    void start() override;
    void hit_next_target() override;
    engine::Vec2 real_global_position() const override { return self_global_position; }
    bool need_search() const override { return split || rebounce > 0; }
    double extra_scale(const Hitable& enemy) const override;
    void recycle() override;
    // A new line of the chain.
    std::unique_ptr<Link> line() const;

protected:
    void ready() override;
};

}  // namespace game
