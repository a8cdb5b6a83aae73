#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"

namespace game {

class CutIcon;

// The hero roster: the catalogue of heroes, the player's collection with its ranks, and hero
// creation for battle. This holds what the boost registry reads of it; the roster itself fills
// the catalogue and the rank boost.
class Heroes {
public:
    struct HeroRow {
        std::string key;                // "Ice Rat", "Fire Master", ...
        std::vector<std::string> team;  // the team ids the hero joins, in row order
        std::string tier;                          // "UNCOMMON", "RARE", "EPIC", "LEGENDARY"
        std::shared_ptr<CutIcon> icon;             // the hero's tile and card picture
        std::vector<engine::ColorSwap> change_color;  // the hero's recolouring; empty: none
    };

    // The catalogue, in catalogue order.
    std::vector<HeroRow> HEROES;

    // The damage factor every hero gets from ranks and recycling; neutral until the collection
    // gives one.
    double all_heroes_boost() const { return all_heroes_boost_; }
    void set_all_heroes_boost(double v) { all_heroes_boost_ = v; }
    // Heroes the player owns; none until the collection tells.
    int unlocked_count() const { return unlocked_count_; }
    void set_unlocked_count(int n) { unlocked_count_ = n; }
    // The hero's shown name: the translation of its key.
    std::string show_name(std::string_view key) const;
    // The catalogue row of a hero; none for an unknown key.
    const HeroRow* find(std::string_view key) const;
    // The colour of the hero's tier (an unknown hero: the common colour).
    engine::Color tier_color(std::string_view key) const;

    // A rank-up or a recycling changed the all-heroes boost.
    engine::Signal<> refresh_boost;

    static constexpr std::string_view SECTION = "Heroes";

private:
    double all_heroes_boost_ = 1.0;
    int unlocked_count_ = 0;
};

}  // namespace game
