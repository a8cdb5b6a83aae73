/*
 * Gives elements their text keys and turns a stat row's per-element values into those a fighter
 * uses. Both conversions fill a new table and leave the row as it was.
 */
#include "game/combat/elements.hpp"

#include <algorithm>

#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/services.hpp"

namespace game::Elements {

std::string_view name(E e) {
    // Ordered as E declares them, because the element's number picks the entry.
    static constexpr std::array<std::string_view, COUNT> kNames = {"NORMAL", "EARTH", "WIND",     "WATER", "FIRE",
                                                                   "LIGHT",  "DARK",  "ABSOLUTE", "NONE"};
    return kNames[index(e)];
}

std::optional<std::string_view> boost_key(E e) {
    switch (e) {
        case E::Earth: return "earth";
        case E::Wind: return "wind";
        case E::Water: return "water";
        case E::Fire: return "fire";
        case E::Light: return "light";
        case E::Dark: return "dark";
        default: return std::nullopt;
    }
}

Dict resistance(const Dict& row, bool is_boss) {
    const double reduce = svc().all_boosts.element_resistance_reduce();
    const Difficulty& difficulty = svc().difficulty;
    Dict out{};
    for (E e : ALL) {
        const double base = row[index(e)];
        // A skipped element keeps the 0 that out starts with, untouched by difficulty and
        // reduction. None is not skipped and is worked out like Fire.
        if (e == E::Absolute || (e == E::Normal && base == 0.0)) continue;
        out[index(e)] = difficulty.resistance(is_boss, base) - reduce;
    }
    return out;
}

Dict boost(const Dict& row) {
    Dict out{};
    // For example, 6.5 becomes 5.0, while -0.5 stays -0.5.
    for (std::size_t i = 0; i < COUNT; ++i) out[i] = std::min(BOOST_MAX, row[i]);
    return out;
}

}  // namespace game::Elements
