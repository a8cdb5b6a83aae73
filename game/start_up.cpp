#include "game/start_up.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "game/battle/main_scene.hpp"
#include "game/core/global.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "game/core/clickables.hpp"
#include "game/core/main_loader.hpp"
#include "game/services.hpp"

namespace game::start_up {

void begin(Global& hub) {
    // The texts start in the system's language when the game ships it (English otherwise); a
    // language named by the save, or on the command line, takes over once the save is read.
    engine::translations().set_locale(Global::default_locale());
    register_main_scene();
    MainLoader::register_scenes();
    (void)hub.back_to_main(false);
}

bool route_input(engine::SceneTree& tree, Global& hub, const engine::InputEvent& event) {
    if (const auto* app = event.as<engine::AppEvent>()) {
        hub.on_app_request(app->what);
        return true;
    }
    // The swipe follows the pointer over the field only: a press or a drag that a popup or a
    // control of the HUD takes never draws the trail or hits. Asked before the interface sees
    // the event, since a click may open or close a popup. The swipe itself takes nothing.
    engine::Gui& gui = engine::Gui::of(tree);
    if (has_services() && !gui.takes_pointer(event)) svc().mouse_tracker.input(event);
    if (hub.input(event)) return true;
    if (gui.input(event)) return true;
    if (hub.unhandled_input(event)) return true;
    // What the interface left goes to the world: heroes, buildings, the figure in the town.
    if (has_services()) svc().clickables.input(event);
    return false;
}

}  // namespace game::start_up
