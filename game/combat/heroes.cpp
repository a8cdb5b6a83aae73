#include "game/combat/heroes.hpp"

#include "engine/i18n/translations.hpp"
#include "game/core/colors.hpp"

namespace game {

std::string Heroes::show_name(std::string_view key) const { return engine::tr(key); }

const Heroes::HeroRow* Heroes::find(std::string_view key) const {
    for (const HeroRow& row : HEROES)
        if (row.key == key) return &row;
    return nullptr;
}

engine::Color Heroes::tier_color(std::string_view key) const {
    const HeroRow* row = find(key);
    return Colors::tier_color(row ? row->tier : std::string_view{});
}

}  // namespace game
