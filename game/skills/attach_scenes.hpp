#pragma once
#include <memory>
#include <string_view>

#include "engine/core/node.hpp"

namespace game {

class Pool;

// The scenes that effect rows name, by scene name. Never instanced.
namespace AttachScenes {

// Scenes of kept pools: the scene nodes are cheap and come back every wave.
inline constexpr bool KEEP = true;

// A new scene of that name; none for a name no row uses.
std::unique_ptr<engine::Node> make(std::string_view scene);
// Registers the pool of an effect key with the scene the row names (the first registration of a
// key wins). A scene name that none of the scenes carries is refused with a warning.
void register_pool(Pool& pool, std::string_view effect_key, std::string_view scene, int cap);

}  // namespace AttachScenes
}  // namespace game
