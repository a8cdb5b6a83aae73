#pragma once

namespace engine {
class InputEvent;
class SceneTree;
}  // namespace engine

namespace game {

class Global;

// The game's first scene and its input path, shared by the executable and the tests that play it
// from its first frame: the scenes are registered, the loader chain starts (splash, title, the
// main scene), and every input event goes to the hub, then the interface, then the unhandled
// pass.
namespace start_up {

// Registers the scenes and changes to the loader scene.
void begin(Global& hub);
// One event of the window; true when something took it.
bool route_input(engine::SceneTree& tree, Global& hub, const engine::InputEvent& event);

}  // namespace start_up
}  // namespace game
