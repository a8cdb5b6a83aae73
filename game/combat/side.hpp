#pragma once
#include <string_view>

// The two sides of a battle, carried as text by every combatant, stat block, area and bullet.
// The player's side reads the live boost values; the enemy side their start values.
namespace game::Side {

inline constexpr std::string_view PLAYER = "player";
inline constexpr std::string_view ENEMY = "enemy";

inline constexpr bool is_enemy(std::string_view side) { return side == ENEMY; }

}  // namespace game::Side
