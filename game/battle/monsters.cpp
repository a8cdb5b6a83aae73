#include "game/battle/monsters.hpp"

#include "game/battle/monster_manager.hpp"

namespace game::Monsters {

const Special* find_special(std::string_view key) {
    for (const auto& s : MONSTER_SPECIALS)
        if (s.key == key) return &s;
    return nullptr;
}

std::string buff_description(std::string_view key) {
    if (key == "ELITE") return "ELITE_DESP";
    if (key == "MUTATION") return "MUTATION_DESP";
    if (key == "TALENT") return "TALENT_DESP";
    for (const auto& s : MONSTER_SPECIALS)
        if (MonsterManager::buff_name(s.key) == key) return std::string(s.description);
    return {};
}

const std::vector<std::string_view>& normal_buffs() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const auto& s : MONSTER_SPECIALS)
            if (!s.exclude) out.push_back(s.key);
        return out;
    }();
    return keys;
}

}  // namespace game::Monsters
