/*
 * Photographs nine screens one after another, each into its own PNG. A shared render builds a
 * fresh scene tree and services for each one and calls its callbacks in a fixed order: fill
 * prepares state and creates the screen, open shows it, and the optional after acts on it once it
 * is open. Callbacks reach the current services through game::svc(), and the first failure stops
 * the series.
 */
#include "app/progression_gallery.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include <functional>
#include <memory>

#include "app/gallery_backdrop.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/dictionary_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/mission_pop.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/relics_pop.hpp"
#include "game/progression/research_pop.hpp"
#include "game/progression/shop.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"
#include "game/wishpool/wish_pool_pop.hpp"
#include "platform/platform.hpp"

namespace app {

namespace {

// Inserts the screen name before the extension: ui.png with hero becomes ui-hero.png. A dot counts
// only when no slash follows it, so out.d/ui becomes out.d/ui-hero, and a path without a dot gets
// the name at its end.
std::string named(const std::string& png, const char* screen) {
    std::string out = png;
    const std::size_t dot = out.rfind('.');
    out.insert(dot == std::string::npos || out.find('/', dot) != std::string::npos ? out.size() : dot, std::string("-") + screen);
    return out;
}

// One screen over the town: `fill` sets the game's state and adds the screen to the popup layer;
// `open` opens it once the layer is in the tree.
bool render(platform::Platform& plat, const std::string& png, std::string& error,
            const std::function<game::Pop*(game::PopupLayer&)>& fill, const std::function<void(game::Pop&)>& open,
            const std::function<void(game::Pop&)>& after = {}) {
    engine::SceneTree tree;
    // The services must exist before fill runs, since the fill callbacks change state through
    // game::svc().
    game::Services services(tree);
    tree.root()->make_child<GalleryBackdrop>(GalleryBackdrop::town());
    auto* hud = tree.root()->make_child<engine::CanvasLayer>("Hud");
    hud->set_layer(10);
    auto owned = std::make_unique<game::PopupLayer>();
    game::Pop* pop = fill(*owned);
    hud->add(std::move(owned));
    // One frame passes between attaching the layer and opening the screen, so open acts on nodes
    // that are already in the tree.
    tree.step(1.0 / 60.0);
    open(*pop);
    tree.run_for(0.6);
    // An after callback runs 0.6 seconds into the open screen and still has a full second before
    // the capture; without one, the screen simply gets 1.6 seconds.
    if (after) after(*pop);
    tree.run_for(1.0);
    return render_png(plat, tree, png, error);
}

// The shipped relic tables may still be empty: a set made from the relic and material pictures.
void demo_relics(game::Services& s) {
    if (!s.relics.all_relics().empty()) return;
    const char* relics[] = {"apple", "bell", "crown", "crystal_ball", "feather", "fire_gem",
                            "hourglass", "pendant", "potion", "ring", "rune_stone", "skull"};
    const char* materials[] = {"bone", "claw", "crystal", "ember", "fang", "goo", "ice", "leaf", "mushroom", "ore", "scale", "tooth"};
    const char* tiers[] = {"NORMAL", "RARE", "EPIC", "LEGENDARY"};
    game::Json r = game::Json::object(), m = game::Json::object(), recipes = game::Json::object(), slime = game::Json::array();
    for (int i = 0; i < 12; ++i) {
        // Materials cycle through the first three tiers, four of each, so none is LEGENDARY;
        // relics below cycle through all four, three of each. Index 3 makes ember NORMAL but
        // crystal_ball LEGENDARY.
        m[materials[i]] = {{"tier", tiers[i % 3]}, {"index", i}, {"icon", std::string("material_") + materials[i]}, {"weight", 1.0}};
        slime.push_back(materials[i]);
        r[relics[i]] = {{"tier", tiers[i % 4]}, {"index", i}, {"icon", std::string("relic_") + relics[i]}, {"max", 1.0}, {"fire", 0.05}};
        // Each relic needs 3 of the material at its own index and 2 of the one five further on,
        // wrapping at twelve. Ring, at 9, takes ore and, from 14 % 12 = 2, crystal. The offset
        // keeps the two ingredients different, so their keys cannot collide.
        recipes[relics[i]] = {{materials[i], 3.0}, {materials[(i + 5) % 12], 2.0}};
    }
    s.monster_manager.monster_configs["slime"] = {{"materials", slime}, {"boss", false}, {"difficulty", 0.0}};
    (void)s.relics.set_tables(r, m, recipes);
}

void town_levels(game::Services& s) {
    for (const char* b : {"Castle", "Workshop", "Well", "Tavern", "Chapel"}) s.building_boosts.boost_building(b, 4);
    // The Chapel is the building shown in the picture, so it gets this boost in addition to the 4
    // above.
    s.building_boosts.boost_building("Chapel", 2);
}

}  // namespace

bool write_progression_gallery(const std::string& png, std::string& error) {
    // One platform serves all the renders, but each has its own services, which is why the heroes
    // and hero screens both add 60 heroes.
    auto plat = start_offscreen(error);
    if (!plat) return false;

    // Gives the fill callbacks one return type, game::Pop*, whatever screen they made. It only
    // casts; make_child has already put the screen in the layer.
    const auto add = [](auto* made) { return static_cast<game::Pop*>(made); };
    bool ok = render(
        *plat, named(png, "building"), error,
        [&](game::PopupLayer& l) {
            game::Services& s = game::svc();
            town_levels(s);
            s.currencies.modify_as_test("gold", 1500);
            return add(l.make_child<game::BuildingPop>("Building"));
        },
        [](game::Pop& p) { static_cast<game::BuildingPop&>(p).show_building("Chapel"); });
    // Once ok is false the remaining renders are skipped, so error keeps the first failure and
    // PNGs already written stay.
    ok = ok && render(
                   *plat, named(png, "research"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.currencies.modify_as_test("paper", 900);
                       s.global_tree.append_learned("swipe_1");
                       return add(l.make_child<game::ResearchPop>("Research"));
                   },
                   [](game::Pop& p) { p.pop(); },
                   [](game::Pop& p) { static_cast<game::ResearchPop&>(p).view()->show_default("currency_1"); });
    ok = ok && render(
                   *plat, named(png, "relics"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.global_tree.set_row("relics", {1.0, 0.0});
                       s.relics.intro_read = true;
                       // This has to precede the loop below, which walks all_relics and would find
                       // nothing in empty tables.
                       demo_relics(s);
                       s.relics.add_all_material(4);
                       // Every third relic is set to 1, so the picture mixes two states: of the
                       // twelve demo relics, four are marked.
                       int n = 0;
                       for (const auto& r : s.relics.all_relics())
                           if (n++ % 3 == 0) s.relics.relics[r.key] = 1;
                       return add(l.make_child<game::RelicsPop>("Relics"));
                   },
                   [](game::Pop& p) {
                       auto& r = static_cast<game::RelicsPop&>(p);
                       r.pop();
                       const auto& all = game::svc().relics.all_relics();
                       if (!all.empty()) game::svc().relics.pin_relic(all.front().key);
                       // The fifth relic is selected, hence the check for more than four entries.
                       if (all.size() > 4) r.select_item(game::Relics::TYPE::RELIC, all[4].key);
                   });
    ok = ok && render(
                   *plat, named(png, "heroes"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.heroes.add_heroes(60);
                       s.currencies.modify_as_test("hero_coin", 37);
                       return add(l.make_child<game::HeroesPopup>("Heroes"));
                   },
                   [](game::Pop& p) { p.pop(); });
    ok = ok && render(
                   *plat, named(png, "hero"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.heroes.add_heroes(60);
                       return add(l.make_child<game::HeroPopup>("Hero"));
                   },
                   [](game::Pop& p) {
                       auto& h = static_cast<game::HeroPopup&>(p);
                       const auto& all = game::svc().heroes.all_heroes();
                       h.init(all.empty() ? "" : all.front().first);
                       h.pop();
                       h.show_tab(1);
                   });
    ok = ok && render(
                   *plat, named(png, "codex"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.global_tree.set_row("relics", {1.0, 0.0});
                       // Unlocks rows 0, 2, 4 and so on, leaving the others as they were; of five
                       // rows, three are unlocked.
                       int n = 0;
                       for (const auto& row : s.skill_boosts.all().rows())
                           if (n++ % 2 == 0) s.magic_dictionary.unlock(game::MagicDictionary::TRAITS, row.key);
                       return add(l.make_child<game::DictionaryPop>("Codex"));
                   },
                   [](game::Pop& p) {
                       auto& d = static_cast<game::DictionaryPop&>(p);
                       d.pop();
                       d.show_tab("Traits");
                   });
    ok = ok && render(
                   *plat, named(png, "tasks"), error,
                   [&](game::PopupLayer& l) {
                       game::Services& s = game::svc();
                       s.heroes.add_heroes(1);
                       s.missions.refresh_missions();
                       // Starting a mission needs both a hero and a refreshed board, so both are
                       // set up first and checked before front() is called.
                       if (!s.missions.current_missions.empty() && !s.heroes.all_heroes().empty())
                           (void)s.missions.start_mission(s.heroes.all_heroes().front().first, s.missions.current_missions.front().index);
                       return add(l.make_child<game::MissionPop>());
                   },
                   [](game::Pop& p) {
                       auto& m = static_cast<game::MissionPop&>(p);
                       m.pop();
                       const auto& board = game::svc().missions.current_missions;
                       // Opens the second mission, since the fill callback started the first; the
                       // entry's own index is passed, not its position.
                       if (board.size() > 1) m.show_mission(board[1].index);
                   });
    ok = ok && render(
                   *plat, named(png, "shop"), error,
                   [&](game::PopupLayer& l) { return add(l.make_child<game::Shop>()); },
                   [](game::Pop& p) { p.pop(); });
    ok = ok && render(
                   *plat, named(png, "dice"), error,
                   [&](game::PopupLayer& l) {
                       game::WishPoolIncremental& d = game::svc().wish_pool_incremental;
                       d.dice_count_level = 3;
                       d.rarity_level = 6;
                       d.multiple_chance_level = 3;
                       // The levels are written straight into the fields, so calculate() has to
                       // follow them; the score is set afterwards and replaces whatever was there.
                       d.calculate();
                       d.score = 12345.0;
                       return add(l.make_child<game::WishPoolPop>());
                   },
                   [](game::Pop& p) {
                       auto& w = static_cast<game::WishPoolPop&>(p);
                       w.pop();
                       // The upgrades are toggled on and the roll started while opening, so both
                       // have 1.6 seconds to play before the capture.
                       w.upgrades_toggle()->set_pressed(true);
                       w.roll();
                   });
    return ok;
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
