#pragma once
#include <string>

#include "game/progression/tree_holder.hpp"

namespace game {

// The research view: the pan and zoom the player leaves are kept by the research tree (and
// saved with it), so the view opens where it was left.
class GlobalTreeHolder : public TreeHolder {
public:
    explicit GlobalTreeHolder(std::string name = "GlobalTreeHolder") : TreeHolder(std::move(name)) {}

    // The empty space covers the holder minus `v` at the bottom (where the panel stands).
    void resize_button(float v);

protected:
    void position_changed(engine::Vec2 pos) override;
    void scale_changed(double scale) override;
};

}  // namespace game
