#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/combat/boosts.hpp"

// The team synergies: every team's id (also its translation key) and the bonuses each member
// beyond the first adds to the boost registry.
namespace game::Teams {

inline constexpr std::string_view ONE = "TEAM_ONE";
inline constexpr std::string_view NORMAL = "TEAM_NORMAL";
inline constexpr std::string_view WIND = "TEAM_WIND";
inline constexpr std::string_view FIRE = "TEAM_FIRE";
inline constexpr std::string_view WATER = "TEAM_WATER";
inline constexpr std::string_view EARTH = "TEAM_EARTH";
inline constexpr std::string_view SUPPORTERS = "TEAM_SUPPORTERS";
inline constexpr std::string_view DARK = "TEAM_DARK";
inline constexpr std::string_view LIGHT = "TEAM_LIGHT";
inline constexpr std::string_view AMMO_GUYS = "TEAM_AMMO_GUYS";
inline constexpr std::string_view SUMMONERS = "TEAM_SUMMONERS";
inline constexpr std::string_view AOE = "TEAM_AOE";
inline constexpr std::string_view FREEZE = "TEAM_FREEZE";
inline constexpr std::string_view CRITICAL = "TEAM_CRITICAL";
inline constexpr std::string_view BATTLE_FIELD = "TEAM_BATTLE_FIELD";

struct Bonus {
    Boosts::Key key;
    double value;
};
struct TeamRow {
    std::string_view id;
    std::vector<Bonus> bonuses;  // in the order they are added
};

// In table order.
const std::vector<TeamRow>& BOOSTS();
// The row of a team id; nullptr for a team without one.
const TeamRow* row(std::string_view id);

// Every hero of the catalogue, in catalogue order, whose row lists the team.
std::vector<std::string> hero_of(std::string_view id);

}  // namespace game::Teams
