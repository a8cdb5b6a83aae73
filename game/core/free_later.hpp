#pragma once
#include <memory>

#include "engine/core/node.hpp"

namespace game {

// Ends a node that is out of the tree at the end of the frame, so a caller still running inside
// one of its methods is not left on freed memory.
void free_later(std::unique_ptr<engine::Node> node);

}  // namespace game
