/*
 * Supplies the build's key constant as a string.
 */
#include "game/core/save_settings.hpp"

#include <save_key.hpp>

namespace game {

// Runs for each SaveSettings built without its own save_key.
std::string default_save_key() { return build_info::kSaveKey; }

}  // namespace game
