#include "game/battle/monster_manager.hpp"

#include <cctype>

#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/services.hpp"

namespace game {

double MonsterManager::min_special(std::string_view key) {
    const auto* s = special(key);
    return s ? s->min : 1.0;
}

bool MonsterManager::need_round(std::string_view key) {
    const auto* s = special(key);
    return s ? s->need_round : true;
}

std::string MonsterManager::buff_name(std::string_view key) {
    if (const auto* s = special(key); s && !s->show_name.empty()) return std::string(s->show_name);
    std::string out;
    bool word_start = true;
    for (char c : key) {
        if (c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            word_start = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

double MonsterManager::wave_hp_scale() {
    const Difficulty& d = svc().difficulty;
    return difficulty_formula::wave_hp_scale(d.wave(), d.difficulty(), d.hp_scale(), d.monster_hp_factor,
                                             d.count_hp_factor);
}

bool MonsterManager::config_flag(std::string_view monster_key, std::string_view column) const {
    auto row = monster_configs.find(std::string(monster_key));
    if (row == monster_configs.end() || !row->is_object()) return false;
    auto cell = row->find(std::string(column));
    return cell != row->end() && cell->is_boolean() && cell->get<bool>();
}

}  // namespace game
