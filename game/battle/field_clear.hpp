#pragma once
#include <initializer_list>
#include <string_view>

namespace engine {
class SceneTree;
}

namespace game::FieldClear {

// Everything in the tree in these groups goes back to its pool when it can return itself
// (fighters, pooled bullets and effects), else is freed at the end of the frame. Members that
// an earlier one takes along are passed by.
void recycle_groups(engine::SceneTree& tree, std::initializer_list<std::string_view> groups);

}  // namespace game::FieldClear
