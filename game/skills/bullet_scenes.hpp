#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace game {

struct BulletScene;

// The scenes behind the bullet pool keys, built from their descriptions in scenes/bullets.json:
// the kind the root carries, its hit shape, sprites and animations, life timer and settings.
// Never instanced.
namespace BulletScenes {

inline constexpr std::string_view ART_FOLDER = "art/bullets/";

// The shipped description of a key, read once; nullptr for a key it does not describe.
const BulletScene* description(std::string_view key);

// A new node of the key's scene: the description's kind, dressed by it. A key without a
// description, or of a kind no class carries, gives a plain bullet and a warning naming it.
std::unique_ptr<engine::Node> make(std::string_view key);

// A new node of the description's kind, undressed; nullptr for a kind no class carries.
std::unique_ptr<engine::Node> make_kind(std::string_view kind, std::string_view name);

// Gives the node the description's shape, sprites, life timer and settings. Returns the setting
// keys that no field of the node's kind takes, and those whose value has the wrong type.
std::vector<std::string> dress(engine::Node& node, const BulletScene& scene);

}  // namespace BulletScenes
}  // namespace game
