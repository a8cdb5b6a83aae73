/*
 * Resolves a keyword by trying its sources in turn, so an entry in DICT hides a synergy team of
 * the same key.
 */
#include "game/core/meta.hpp"

#include "game/battle/monsters.hpp"

namespace game {

std::string Meta::meta(std::string_view key, std::string_view type) const {
    if (type == MONSTER_BUFF) return Monsters::buff_description(key);
    for (const auto& [keyword, text] : DICT)
        if (keyword == key) return std::string(text);
    // Calling an empty std::function throws, so both callbacks are tested first.
    if (teams_.is_team && teams_.description && teams_.is_team(key)) return teams_.description(key);
    return Monsters::buff_description(key);
}

}  // namespace game
