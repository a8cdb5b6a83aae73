#pragma once
#include <string>

namespace app {

// Offscreen renders of the game's popups over a town scene, written as PNG files: the wave
// reward's three-card choice at `choices_png` and the leave-battle confirmation at
// `confirm_png`. False with `error` naming the problem.
bool write_popup_gallery(const std::string& choices_png, const std::string& confirm_png, std::string& error);

}  // namespace app
