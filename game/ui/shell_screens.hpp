#pragma once

namespace game {

class GameMode;
class GameOver;
class Settings;
class UI;

// The shell's own screens in the HUD's popup layer: settings, run setup and run summary, joined
// to the HUD's buttons and relays (the settings button, the run-setup button, the summary the
// run controller asks for and its two endings). Built once with the HUD.
struct ShellScreens {
    Settings* settings = nullptr;
    GameMode* game_mode = nullptr;
    GameOver* game_over = nullptr;

    // The HUD's key of the run summary, for whoever presses its buttons in the player's place.
    static constexpr const char* SUMMARY = "GAME_OVER";

    static ShellScreens attach(UI& ui);
};

}  // namespace game
