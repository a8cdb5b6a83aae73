/*
 * Fills the battle HUD with sample values and saves a picture of it. The backdrop and a canvas
 * layer with the UI go into one tree, which is stepped once before anything is set. After that the
 * services are given their numbers and the UI's show and refresh calls are made, each after the
 * values it goes with. Time is run once before the pause step is chosen and once after it, and
 * render_png draws the outcome.
 */
#include "app/hud_gallery.hpp"

#include "app/gallery_backdrop.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/control.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/team_manager.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/ui.hpp"
#include "platform/platform.hpp"

namespace app {

bool write_hud_gallery(const std::string& png, std::string& error) {
    auto plat = start_offscreen(error);
    if (!plat) return false;

    engine::SceneTree tree;
    game::Services services(tree);
    tree.root()->make_child<GalleryBackdrop>(GalleryBackdrop::battlefield());
    auto* layer = tree.root()->make_child<engine::CanvasLayer>("Hud");
    // Lifts the UI above the backdrop, which hangs directly under the root.
    layer->set_layer(10);
    auto* ui = layer->make_child<game::UI>();
    tree.step(0.0);

    services.global.in_battle = true;
    ui->switch_to(true);
    // The panels a later run shows: the weather (seasons research), the synergy of two fire
    // heroes, the bag (relic research), and the run information unfolded.
    for (const char* row : {"season", "relics", "team_unlocked"}) services.global_tree.set_row(row, {1.0, 0.0, false});
    services.global.weather_panel = true;
    services.global.show_synergy = true;
    services.team_manager.add_to_team("Fire Master");
    services.team_manager.add_to_team("Fire Gunner");
    ui->refresh_weather();
    services.all_boosts.add_boost(game::Boosts::GAME_SPEED, 0.5);
    services.currencies.modify_as_test("gold", 12840);
    services.currencies.modify_as_test("paper", 356);
    services.currencies.modify_as_test("hero_coin", 7);
    services.currencies.modify_as_test("ruby", 42);
    ui->show_currency();
    services.difficulty.set_wave(7);
    ui->show_wave(7);
    ui->show_wave_ratio(20.0);
    ui->show_hp(1840, 0.62);
    services.analyzer.record_damage("Swipe", 5400, 4200);
    services.analyzer.record_damage("Fire Master", 9100, 8800);
    services.analyzer.record_heal("Fire Master", 1200);
    for (const char* m : {"Bone", "Fang", "Crystal"}) ui->on_add_material(m, 3);
    // The boss's name is itself a text key: it is translated first and then put into the
    // translated announcement. front() needs at least one entry in BOSSES.
    services.notifications.emit(
        engine::format_text(engine::tr("BOSS_APPEARS"), {engine::tr(game::Monsters::BOSSES().front().show_name)}));
    // Unfolded before the 0.9 seconds below, so the panel, the toast and the drops get that time
    // before next_speed picks the pause step.
    ui->toggle_run_info();
    tree.run_for(0.9);
    ui->setup_game_speed();
    ui->next_speed(true, -1);  // the pause step, with the damage panel
    tree.run_for(0.6);

    return render_png(*plat, tree, png, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
