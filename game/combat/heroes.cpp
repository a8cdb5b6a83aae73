#include "game/combat/heroes.hpp"

#include "engine/i18n/translations.hpp"

namespace game {

std::string Heroes::show_name(std::string_view key) const { return engine::tr(key); }

}  // namespace game
