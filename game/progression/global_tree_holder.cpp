/*
 * Writes each pan and zoom change straight into the shared GlobalTree, and fits the empty space
 * above the panel.
 */
#include "game/progression/global_tree_holder.hpp"

#include <algorithm>

#include "game/progression/global_tree.hpp"
#include "game/services.hpp"

namespace game {

void GlobalTreeHolder::resize_button(float v) {
    // A height of 600 with v at 700 gives 0, not -100.
    empty_space()->set_size({size().x, std::max(0.0f, size().y - v)});
}

void GlobalTreeHolder::position_changed(engine::Vec2 pos) { svc().global_tree.position = pos; }

void GlobalTreeHolder::scale_changed(double scale) { svc().global_tree.scale = scale; }

}  // namespace game
