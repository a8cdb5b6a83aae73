#pragma once
#include <string>
#include <string_view>

namespace engine {

// The folder the game's resources are read from: $TOLVANE_ASSETS when set, else "assets" beside
// the executable's working folder, else the source tree's assets folder.
const std::string& resource_root();
void set_resource_root(std::string root);
// The full path of a resource ("art/x.png" -> "<root>/art/x.png"). Paths that try to leave the
// root ("..", absolute) are refused: the result is empty.
std::string resource_path(std::string_view relative);

}  // namespace engine
