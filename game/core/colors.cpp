/*
 * Looks up palette colours by element number or tier name, with no value for an unknown element
 * but the normal colour for an unknown tier.
 */
#include "game/core/colors.hpp"

#include <cctype>
#include <string>

namespace game::Colors {

std::optional<Color> element_color(int element) {
    if (element < 0 || element >= static_cast<int>(ELEMENT_COLORS.size())) return std::nullopt;
    return ELEMENT_COLORS[static_cast<std::size_t>(element)];
}

Color tier_color(std::string_view key) {
    std::string upper(key);
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "RARE") return RARE;
    if (upper == "EPIC") return EPIC;
    if (upper == "LEGENDARY") return LEGENDARY;
    return NORMAL;
}

}  // namespace game::Colors
