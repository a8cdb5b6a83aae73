#pragma once
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/control.hpp"
#include "game/core/colors.hpp"

namespace game {

// A ring around a tree node: a wide circle in `inner` with a thin `outline` circle just outside.
// The geometry is made once per size (the research tree draws hundreds of these), and a change
// of colour through modulate needs no new geometry.
class TreeCircle : public engine::Control {
public:
    static constexpr float BIGGER = 4.0f;
    static constexpr float SMALLER = 2.0f;
    static constexpr int SEGMENTS = 512;

    explicit TreeCircle(std::string name = "TreeCircle");

    engine::Color outline = Colors::hex(0xb3b3b3);
    engine::Color inner = engine::colors::kWhite;
    bool antialiased = true;

    // Around a node of that size, `extra` pixels further out (0 for the node's ring, 4 for the
    // selection ring); centred on the node.
    void resize(engine::Vec2 node_size, float extra);
    float radius() const { return radius_; }
    float extra() const { return extra_; }
    // Times the ring geometry was made (it is kept while the size stays).
    int geometry_builds() const { return builds_; }

protected:
    void draw_control() override;

private:
    void build();

    float radius_ = 32.0f;
    float extra_ = 0.0f;
    engine::Vec2 centre_{32.0f, 32.0f};
    std::vector<engine::Vec2> ring_, outer_ring_;
    int builds_ = 0;
};

}  // namespace game
