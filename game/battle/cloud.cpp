#include "game/battle/cloud.hpp"

namespace game {

Cloud::Cloud() : engine::Node2D("Cloud") {}

void Cloud::show_cloud(bool b) {
    if (shown_ == b) return;
    shown_ = b;
    set_visible(b);
}

}  // namespace game
