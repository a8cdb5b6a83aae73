#pragma once
#include <string>
#include <string_view>

namespace engine {

// The folder the game's resources are read from: $TOLVANE_ASSETS when set, else "assets" in the
// working folder, else "assets" beside the executable, else (for a binary of this build tree
// only) the source tree's assets folder. Empty when none of them exists.
const std::string& resource_root();
// Where the search looked, for the message when the folder is missing.
std::string resource_root_search();
// True when the root is a folder that exists.
bool is_resource_root_usable();
void set_resource_root(std::string root);
// The full path of a resource ("art/x.png" -> "<root>/art/x.png"). Paths that try to leave the
// root ("..", absolute) are refused: the result is empty.
std::string resource_path(std::string_view relative);

}  // namespace engine
