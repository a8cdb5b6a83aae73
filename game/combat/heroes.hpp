#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

// The hero roster: the catalogue of heroes, the player's collection with its ranks, and hero
// creation for battle. This holds what the boost registry reads of it; the roster itself fills
// the catalogue and the rank boost.
class Heroes {
public:
    struct HeroRow {
        std::string key;                // "Ice Rat", "Fire Master", ...
        std::vector<std::string> team;  // the team ids the hero joins, in row order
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

    // A rank-up or a recycling changed the all-heroes boost.
    engine::Signal<> refresh_boost;

    static constexpr std::string_view SECTION = "Heroes";

private:
    double all_heroes_boost_ = 1.0;
    int unlocked_count_ = 0;
};

}  // namespace game
