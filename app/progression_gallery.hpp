#pragma once
#include <string>

namespace app {

// Offscreen renders of the progression screens over the town, one PNG each, named after `png`
// with the screen before its extension: -building, -research, -relics, -heroes, -hero and
// -codex. False with `error` naming the problem.
bool write_progression_gallery(const std::string& png, std::string& error);

}  // namespace app
