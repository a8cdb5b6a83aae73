#pragma once
#include "engine/scene/node2d.hpp"

namespace engine {

// Draws its children (with their subtrees) in order of their y position, lowest first, so that
// characters further down the screen stand in front. Equal y keeps the order of the children.
class YSortNode : public Node2D {
public:
    using Node2D::Node2D;

    void set_y_sort_enabled(bool on) { enabled_ = on; }
    bool y_sort_enabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
