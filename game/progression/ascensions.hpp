#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <array>

#include "engine/core/signal.hpp"
#include "game/combat/boosts.hpp"

namespace game {

// The ascension layer: ascensions and new worlds, badges, the ball of space-time.
class Ascensions {
public:
    int ascension = 0;
    int new_world = 0;
    // Badge key -> times gained.
    std::map<std::string, int, std::less<>> badges;
    int ball_level = 0;
    // Boost key -> value per ball level.
    static constexpr std::array<std::pair<Boosts::Key, double>, 6> BALL_BOOSTS = {{
        {Boosts::ALL_SKILL_POWER, 1.0},
        {Boosts::ALL_ELEMENT, 0.1},
        {Boosts::ELEMENT_RESISTANCE_REDUCE, 0.025},
        {Boosts::MATERIAL_DROP_CHANCE, 0.05},
        {Boosts::MONSTER_PAPER_BOOST, 0.2},
        {Boosts::MONSTER_GOLD_BOOST, 0.2},
    }};
    // The badge table: the boost a badge raises and by how much per badge gained. The ascension
    // layer's table fills it; every key of `badges` has a row here.
    struct Badge {
        Boosts::Key boost;
        double growth = 0.0;
    };
    std::map<std::string, Badge, std::less<>> BADGES;

    bool ascensioned() const { return ascension > 0 || new_world > 0; }
    bool has_badge() const { return !badges.empty(); }

    // Rule questions about timeline a (the current one when negative). With the test
    // switch on, slot_max is 5 and building_max 10 whatever the timeline.
    int slot_max(int a = -1) const;
    int building_max(int a = -1) const;
    bool keep_all_research(int a = -1) const { return at(a) >= 3; }
    bool keep_buildings(int a = -1) const { return at(a) >= 4; }
    bool keep_relics(int a = -1) const { return at(a) >= 2; }
    bool relics_can_upgrade(int a = -1) const { return at(a) >= 2; }
    // A research node that asks for a timeline shows once it is reached, or always in a new world.
    bool show_node(int require) const { return new_world > 0 || ascension >= require; }
    // Every game mode is open in a new world.
    bool keep_all_modes() const { return new_world > 0; }
    // Difficulties added above the base 10 in timeline a (the current one when negative): the
    // timeline table's value, or 10 once "maou" is beaten in this world unless origin is asked.
    int max_difficulty(int a = -1, bool origin = false) const;
    // The difficulty number (as shown) a timeline starts at: 1 in timeline 0, else the middle of
    // the base 10 and the timeline's top.
    int start_difficulty(int a = -1) const;
    // The stars that raise every hero's highest rank: 10 in test mode, from ascension 5 or in a new
    // world; 5 from ascension 1; else 0.
    int max_stars() const;
    // Records the sin boss of the badge as beaten and raises the badge by one; an empty key does
    // nothing.
    void defeat(std::string_view badge_key);
    bool defeated(std::string_view badge_key) const { return defeated_.contains(std::string(badge_key)); }

    engine::Signal<> badge_changed;
    engine::Signal<> start_ascension;

    static constexpr std::string_view SECTION = "ascensions";

private:
    int at(int a) const { return a < 0 ? ascension : a; }

    std::set<std::string> defeated_;
};

}  // namespace game
