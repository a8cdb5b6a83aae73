#include "game/battle/main_scene.hpp"

#include <memory>
#include <string>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/control.hpp"
#include "game/battle/game.hpp"
#include "game/battle/main.hpp"
#include "game/core/main_loader.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/ui/ui.hpp"
#include "game/wishpool/wish_pool_pop.hpp"

namespace game {

namespace {

std::unique_ptr<engine::Node> make_main_scene() {
    auto root = std::make_unique<engine::Control>("MainScene");
    root->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    root->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* battle = root->make_child<Game>();
    auto* hud = root->make_child<engine::CanvasLayer>("Hud");
    auto* ui = hud->make_child<UI>();
    (void)ProgressionScreens::attach(*ui);
    (void)WishPoolPop::attach(*ui);
    root->make_child<Main>(*battle, *ui);
    return root;
}

}  // namespace

void register_main_scene() {
    engine::SceneRegistry& r = engine::scenes();
    if (!r.has(MainLoader::MAIN_SCENE)) r.add(std::string(MainLoader::MAIN_SCENE), make_main_scene);
}

}  // namespace game
