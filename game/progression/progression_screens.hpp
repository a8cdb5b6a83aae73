#pragma once
#include <string_view>

namespace game {

class AscensionPop;
class BadgesPop;
class BagPop;
class BuildingPop;
class DictionaryPop;
class HeroBoosts;
class HeroPopup;
class HeroesPopup;
class MissionPop;
class RecyclerPop;
class RelicsPop;
class ResearchPop;
class Shop;
class NewWorldPop;
class TimelinePop;
class UI;

// The progression screens in the HUD's popup layer, joined to the HUD's doors (the buildings'
// extra buttons, the hero screen) and to each other (roster -> hero screen -> trait ban list,
// roster -> recycler). Built once with the HUD.
struct ProgressionScreens {
    BuildingPop* building = nullptr;
    ResearchPop* research = nullptr;
    RelicsPop* relics = nullptr;
    BagPop* bag = nullptr;
    HeroesPopup* heroes = nullptr;
    HeroPopup* hero = nullptr;
    HeroBoosts* hero_boosts = nullptr;
    RecyclerPop* recycler = nullptr;
    DictionaryPop* codex = nullptr;
    MissionPop* missions = nullptr;
    Shop* shop = nullptr;
    AscensionPop* ascension = nullptr;
    TimelinePop* timeline = nullptr;
    NewWorldPop* new_world = nullptr;
    BadgesPop* badges = nullptr;

    // The HUD's door to the ascension offer, after the mysterious figure's talk.
    static constexpr std::string_view ASCENSION = "ASCENSION";

    static ProgressionScreens attach(UI& ui);
};

}  // namespace game
