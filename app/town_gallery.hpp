#pragma once
#include <string>

namespace app {

// An offscreen render of the town as the main scene holds it, written as a PNG file: every
// building and statue unlocked at level 1 and shown, the wish pool among its trees, a few heroes
// strolling, and the HUD over it. False with `error` naming the problem.
bool write_town_gallery(const std::string& png, std::string& error);

}  // namespace app
