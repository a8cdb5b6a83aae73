/*
 * Only hands the name down; announcing enemies is inline elsewhere.
 */
#include "game/combat/seek_range.hpp"

namespace game {

SeekRange::SeekRange(std::string name) : CharacterRange(std::move(name)) {}

}  // namespace game
