#include "game/battle/main_scene.hpp"

#include <memory>
#include <string>
#include <utility>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/control.hpp"
#include "game/battle/game.hpp"
#include "game/battle/main.hpp"
#include "game/core/main_loader.hpp"
#include "game/progression/ascension_transition.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/ui/ui.hpp"

namespace game {

std::unique_ptr<engine::Node> make_main_scene() {
    auto root = std::make_unique<engine::Control>("MainScene");
    root->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    root->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* battle = root->make_child<Game>();
    auto* hud = root->make_child<engine::CanvasLayer>("Hud");
    auto* ui = hud->make_child<UI>();
    (void)ProgressionScreens::attach(*ui);
    // The story dialogues are the HUD's: the opening one of a new game, timeline or world,
    // and the mysterious figure's talk before the ascension offer or the ending.
    Main::Links links;
    links.game_start_dialogue = [ui] { return ui->show_game_start_dialogue(); };
    links.confirm_ascension = [ui] { ui->confirm_ascension(); };
    links.show_save_the_world = [ui] { ui->show_save_the_world(); };
    root->make_child<Main>(*battle, *ui, std::move(links));
    return root;
}

void register_main_scene() {
    engine::SceneRegistry& r = engine::scenes();
    if (!r.has(MainLoader::MAIN_SCENE)) r.add(std::string(MainLoader::MAIN_SCENE), make_main_scene);
    AscensionTransition::register_scenes();
}

}  // namespace game
