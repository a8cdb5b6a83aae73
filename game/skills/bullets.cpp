/*
 * Finds a key's pool settings by scanning POOLS and comparing whole texts.
 */
#include "game/skills/bullets.hpp"

namespace game::Bullets {

const PoolSpec* spec(std::string_view key) {
    for (const PoolSpec& p : POOLS)
        if (p.key == key) return &p;
    return nullptr;
}

}  // namespace game::Bullets
