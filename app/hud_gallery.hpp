#pragma once
#include <string>

namespace app {

// An offscreen render of the battle HUD over a patch of battlefield, written as a PNG file: the
// bars, the counters, the speed button on its pause step with the damage panel, a toast and a
// few material drops. False with `error` naming the problem.
bool write_hud_gallery(const std::string& png, std::string& error);

}  // namespace app
