/*
 * Creates the progression popups as children of the HUD's popup layer, then joins them with
 * signals and callbacks. Control mostly goes through the HUD: it gets a key for a screen, and
 * screens report back to it or open one another. The returned struct holds plain pointers to those
 * children, so copying or dropping it does not destroy a screen.
 */
#include "game/progression/progression_screens.hpp"

#include <string>

#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/progression/ascension_pop.hpp"
#include "game/progression/ascension_transition.hpp"
#include "game/progression/badges_pop.hpp"
#include "game/progression/bag_pop.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/dictionary_pop.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/mission_pop.hpp"
#include "game/progression/recycler_pop.hpp"
#include "game/progression/relics_pop.hpp"
#include "game/progression/research_pop.hpp"
#include "game/progression/shop.hpp"
#include "game/progression/new_world_pop.hpp"
#include "game/progression/timeline_pop.hpp"
#include "game/services.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"

namespace game {

ProgressionScreens ProgressionScreens::attach(UI& ui) {
    PopupLayer& layer = *ui.popup_layer();
    ProgressionScreens s;
    s.building = layer.make_child<BuildingPop>("BuildingPop");
    s.research = layer.make_child<ResearchPop>("ResearchPop");
    s.relics = layer.make_child<RelicsPop>("RelicsPop");
    s.bag = layer.make_child<BagPop>("BagPop");
    s.heroes = layer.make_child<HeroesPopup>("HeroesPopup");
    s.hero = layer.make_child<HeroPopup>("HeroPopup");
    s.hero_boosts = layer.make_child<HeroBoosts>("HeroBoosts");
    s.recycler = layer.make_child<RecyclerPop>("RecyclerPop");
    s.codex = layer.make_child<DictionaryPop>("DictionaryPop");
    s.missions = layer.make_child<MissionPop>("MissionPop");
    s.shop = layer.make_child<Shop>();
    s.ascension = layer.make_child<AscensionPop>("AscensionPop");
    s.timeline = layer.make_child<TimelinePop>("TimelinePop");
    s.new_world = layer.make_child<NewWorldPop>("NewWorldPop");
    s.badges = layer.make_child<BadgesPop>("BadgesPop");

    ui.set_building_popup(s.building);
    s.building->level_up.connect(&ui, [hud = &ui](const std::string& key) { hud->on_building_level_up(key); });
    // The keys name the doors under which the HUD finds these screens. The bag gets no door here,
    // while the hero boosts, the recycler and the new world offer are reached through the
    // callbacks below.
    ui.set_extra_popup(BuildingBoosts::RESEARCH, s.research);
    ui.set_extra_popup(BuildingBoosts::RELICS, s.relics);
    ui.set_extra_popup(BuildingBoosts::HEROES, s.heroes);
    ui.set_extra_popup(BuildingBoosts::MAGIC_DICTIONARY, s.codex);
    ui.set_extra_popup("HERO", s.hero);
    ui.set_extra_popup(BuildingBoosts::MISSION, s.missions);
    ui.set_extra_popup(BuildingBoosts::SHOP, s.shop);
    ui.set_extra_popup(ASCENSION, s.ascension);
    ui.set_extra_popup(BuildingBoosts::TIMELINE, s.timeline);
    ui.set_extra_popup(BuildingBoosts::BADGES, s.badges);

    // The callbacks capture pointers copied out of s, not s itself, because s is a local that is
    // gone once attach has returned.
    NewWorldPop* new_world = s.new_world;
    s.timeline->new_world.connect(new_world, [new_world] { new_world->pop(); });
    // Both leave the main scene for the cut-scene, saving first; the change itself applies
    // nothing, so a game closed during the cut-scene finds its timeline unchanged.
    auto to_cut_scene = [] {
        // The scenes are registered before the change, since the next call asks for the loader
        // scene by its name.
        AscensionTransition::register_scenes();
        (void)svc().global.to(AscensionTransition::LOADER_SCENE, true);
    };
    // Both offers run the same function, so the cut-scene is not told here which of the two
    // started it.
    s.ascension->ascension.connect(&ui, to_cut_scene);
    new_world->new_world.connect(&ui, to_cut_scene);

    HeroPopup* hero = s.hero;
    HeroesPopup* roster = s.heroes;
    UI* hud = &ui;
    // The HUD checks that the hero is owned, has the screen filled, then opens it: from a roster
    // tile and from a hero clicked in the town alike.
    ui.prepare_hero_popup = [hero](const std::string& key) { hero->init(key); };
    ui.show_hero_boosts = [traits = s.hero_boosts](Hero& h) { traits->show_info(h); };
    // A roster tile goes through the HUD rather than straight to the hero screen, so it gets the
    // same ownership check and filling as a hero clicked in the town.
    roster->show_hero.connect(hero, [hud](const std::string& key) { hud->on_show_hero(key); });
    // The roster runs init again after the hero screen is done, because nothing else here tells it
    // what changed there.
    hero->hide_over.connect(roster, [roster] { roster->init(); });
    HeroBoosts* traits = s.hero_boosts;
    hero->ban_boosts.connect(traits, [traits](const std::string& key) { traits->ban_boosts(key); });
    RecyclerPop* recycler = s.recycler;
    roster->open_recycler.connect(recycler, [recycler] { recycler->pop(); });
    return s;
}

}  // namespace game
