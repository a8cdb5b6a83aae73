/*
 * Creates the settings, run setup and run summary screens in the popup layer, registers them with
 * the HUD under their keys and joins the signals. Settings and summary signals call HUD methods,
 * while the HUD's summary request opens the summary.
 */
#include "game/ui/shell_screens.hpp"

#include <string>

#include "game/ui/game_mode.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/ui.hpp"

namespace game {

ShellScreens ShellScreens::attach(UI& ui) {
    PopupLayer& layer = *ui.popup_layer();
    ShellScreens s;
    s.settings = layer.make_child<Settings>("Settings");
    s.game_mode = layer.make_child<GameMode>("GameMode");
    s.game_over = layer.make_child<GameOver>("GameOver");
    ui.set_extra_popup("SETTINGS", s.settings);
    ui.set_extra_popup("GAME_MODE", s.game_mode);
    ui.set_extra_popup(SUMMARY, s.game_over);

    // The handlers run after this call has returned, so they capture plain pointers by value and
    // not the local s.
    UI* hud = &ui;
    Settings* settings = s.settings;
    settings->retreat.connect(hud, [hud] { hud->on_settings_retreat(); });
    settings->show_saves.connect(hud, [hud] { hud->show_saves(); });
    settings->show_credits.connect(hud, [hud] { hud->show_credits(); });
    settings->show_change_log.connect(hud, [hud] { hud->show_change_log(); });

    GameOver* summary = s.game_over;
    hud->summary_requested.connect(summary, [summary](const std::string& type, bool from_retreat) {
        // Both fields are set before pop(), so the screen opens with this request's values.
        summary->type = type;
        summary->from_retreat = from_retreat;
        summary->pop();
    });
    summary->go_back.connect(hud, [hud] { hud->on_summary_go_back(); });
    summary->restart.connect(hud, [hud] { hud->on_summary_restart(); });
    return s;
}

}  // namespace game
