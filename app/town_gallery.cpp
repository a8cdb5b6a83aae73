/*
 * Runs the game's own main scene offscreen and captures the town after four simulated seconds.
 * Ascension, building levels and heroes go into the services before the scene is made, so it
 * starts from that state. The castle is then fetched through the services to adjust what is shown.
 */
#include "app/town_gallery.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include "app/gallery_backdrop.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/main_scene.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/global.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/services.hpp"
#include "game/ui/ui.hpp"
#include "platform/platform.hpp"

namespace app {

bool write_town_gallery(const std::string& png, std::string& error) {
    auto plat = start_offscreen(error);
    if (!plat) return false;

    engine::SceneTree tree;
    game::Services services(tree);
    game::register_main_scene();
    // A town past its first ascension: everything unlocked, each at level 1.
    services.ascensions.ascension = 1;
    for (const game::BuildingBoosts::Building& row : game::BuildingBoosts::BUILDINGS())
        services.building_boosts.boost_building(row.key, 1);
    // Takes at most four heroes; the size check keeps a shorter table from being read past its
    // end.
    for (std::size_t k = 0; k < 4 && k < services.heroes.HEROES.size(); ++k)
        services.heroes.add(services.heroes.HEROES[k].key, 1, false);
    tree.change_scene(game::make_main_scene());
    // A step of zero length processes the scene change without advancing time, before the castle
    // is looked up.
    tree.step(0.0);
    game::Castle* town = services.global.castle.get();
    if (!town) {
        error = "the main scene holds no castle";
        return false;
    }
    // The statues only show once the buildings are far along; the picture shows them anyway.
    for (game::BuildingNode* b : town->building_nodes()) b->set_visible(true);
    town->refresh_character();
    // The HUD is optional: if no UI node is found, the picture is made without it, whereas a
    // missing castle is an error.
    if (auto* hud = dynamic_cast<game::UI*>(tree.current_scene()->find_child("UI", true))) hud->show_ui(true);
    tree.run_for(4.0, 1.0 / 60.0);
    return render_png(*plat, tree, png, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
