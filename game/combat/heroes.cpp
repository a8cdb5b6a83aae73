#include "game/combat/heroes.hpp"

#include "engine/i18n/translations.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"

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

const std::array<Heroes::Tier, 4>& Heroes::TIERS() {
    static const std::array<Tier, 4> tiers = {{
        {NORMAL, C::WEIGHT_NORMAL, 1, 1.1},
        {"RARE", C::WEIGHT_RARE, 2, 1.2},
        {"EPIC", C::WEIGHT_EPIC, 3, 1.3},
        {"LEGENDARY", C::WEIGHT_LEGENDARY, 5, 1.5},
    }};
    return tiers;
}

const Heroes::Tier& Heroes::tier(std::string_view key) const {
    const HeroRow* row = find(key);
    if (row)
        for (const Tier& t : TIERS())
            if (t.name == row->tier) return t;
    return TIERS()[0];
}

void Heroes::add(std::string_view key, std::int64_t count, bool) {
    if (key.empty() || count <= 0) return;
    copies_[std::string(key)] += count;
}

bool Heroes::has_researcher() const {
    auto it = copies_.find(RESEARCHER);
    return it != copies_.end() && it->second > 0;
}

}  // namespace game
