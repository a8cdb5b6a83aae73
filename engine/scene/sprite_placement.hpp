#pragma once
#include "engine/scene/node2d.hpp"

namespace engine {

// What still and animated sprites share: where the picture sits about the node (centred or from
// its top-left corner, plus an offset) and whether it is mirrored.
class SpritePlacement : public Node2D {
public:
    using Node2D::Node2D;

    void set_centered(bool on);
    bool centered() const { return centered_; }
    void set_offset(Vec2 offset);
    Vec2 offset() const { return offset_; }
    void set_flip_h(bool on);
    bool flip_h() const { return flip_h_; }
    void set_flip_v(bool on);
    bool flip_v() const { return flip_v_; }

protected:
    // Where a picture of `size` is drawn, in the node's space.
    Rect2 placed(Vec2 size) const;

private:
    Vec2 offset_;
    bool centered_ = true;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace engine
