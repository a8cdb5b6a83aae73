#pragma once

namespace game {

// Registers the game's main scene: the battle scene, the HUD above it and the run controller
// that joins the two. Before the loader's own registrations, which then keep it.
void register_main_scene();

}  // namespace game
