#pragma once
#include <memory>

namespace engine {
class Node;
}

namespace game {

// Registers the game's main scene: the battle scene, the HUD above it and the run controller
// that joins the two. Before the loader's own registrations, which then keep it. The ascension
// cut-scene, which the HUD leaves the main scene for, is registered with it.
void register_main_scene();

// A new main scene, as registered.
std::unique_ptr<engine::Node> make_main_scene();

}  // namespace game
