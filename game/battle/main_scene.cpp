/*
 * Builds the main scene's tree and registers it under the loader's scene name. The battle and the
 * HUD's canvas layer are made first, the HUD's screens are attached to the UI, and the run
 * controller comes last because it takes references to both. The pieces meet through a signal
 * connection and the callbacks put into the controller's links, so neither the battle nor the HUD
 * needs to know the controller.
 */
#include "game/battle/main_scene.hpp"

#include <memory>
#include <string>
#include <utility>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/control.hpp"
#include "game/battle/fighter_scenes.hpp"
#include "game/battle/game.hpp"
#include "game/battle/main.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/main_loader.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/ascension_transition.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"
#include "game/wishpool/wish_pool_pop.hpp"

namespace game {

std::unique_ptr<engine::Node> make_main_scene() {
    auto root = std::make_unique<engine::Control>("MainScene");
    root->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    root->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* battle = root->make_child<Game>();
    auto* hud = root->make_child<engine::CanvasLayer>("Hud");
    // Above the swipe's trail: popups and HUD controls cover it.
    hud->set_layer(MouseTracker::SERVICE_CANVAS_LAYER + 1);
    auto* ui = hud->make_child<UI>();
    ProgressionScreens progression = ProgressionScreens::attach(*ui);
    ShellScreens shell = ShellScreens::attach(*ui);
    (void)WishPoolPop::attach(*ui);
    HeroBoosts* traits = progression.hero_boosts;
    shell.game_over->show_boosts.connect(traits, [traits](Hero* hero) {
        if (hero) traits->show_info(*hero);
    });
    // The HUD's story dialogues and the building popup reach the run controller through its links.
    Main::Links links;
    // These callbacks hold plain pointers to nodes of this same tree, so they must not be called
    // once the tree is gone. The link entries not set here keep the defaults that Main gives them.
    links.game_start_dialogue = [ui] { return ui->show_game_start_dialogue(); };
    links.confirm_ascension = [ui] { ui->confirm_ascension(); };
    links.show_save_the_world = [ui] { ui->show_save_the_world(); };
    links.show_building_popup = [building = progression.building](std::string_view name) {
        building->show_building(name, true);
    };
    root->make_child<Main>(*battle, *ui, std::move(links));
    return root;
}

void register_main_scene() {
    engine::SceneRegistry& r = engine::scenes();
    // A scene already registered under this name is kept, so an earlier registration wins and a
    // second call adds no duplicate.
    if (!r.has(MainLoader::MAIN_SCENE)) r.add(std::string(MainLoader::MAIN_SCENE), make_main_scene);
    (void)FighterScenes::register_all();
    AscensionTransition::register_scenes();
}

}  // namespace game
