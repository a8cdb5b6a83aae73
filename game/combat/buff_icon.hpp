#pragma once
#include <string_view>

#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/node2d.hpp"
#include "game/core/recyclable.hpp"

namespace game {

// The icon of a running effect in a target's icon row, with the stack count of stackable ones.
class BuffIcon : public engine::Node2D, public Recyclable {
public:
    static constexpr std::string_view POOL_KEY = "Buff Icon";
    static constexpr int FONT_SIZE = 8;

    BuffIcon();

    engine::TextureId texture = 0;
    engine::Vec2 size{16.0f, 16.0f};
    bool stackable = false;

    double count() const { return count_; }
    void set_count(double c);

    void recycle() override;

protected:
    void draw() override;

private:
    double count_ = 1.0;
};

}  // namespace game
