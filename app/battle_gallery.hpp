#pragma once
#include <string>

namespace app {

// An offscreen render of the battle scene in its battle view, written as a PNG file: the castle
// wall, the three open portals, a hero line and a few monsters come out of the portals, with the
// swipe trail drawn across the field. False with `error` naming the problem.
bool write_battle_gallery(const std::string& png, std::string& error);

}  // namespace app
