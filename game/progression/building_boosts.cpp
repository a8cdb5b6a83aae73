#include "game/progression/building_boosts.hpp"

#include <algorithm>
#include <cmath>

namespace game {

double BuildingBoosts::value(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0.0 : it->second;
}

void BuildingBoosts::set_value(std::string_view key, double value) { values_.insert_or_assign(std::string(key), value); }

int BuildingBoosts::level(std::string_view key) const {
    auto it = levels_.find(key);
    return it == levels_.end() ? 0 : it->second;
}

// The building table (maximum levels, unlock rules, effects) belongs to the town; without it no
// building is at its maximum and every one is open.
bool BuildingBoosts::maxed(std::string_view) const { return false; }
bool BuildingBoosts::unlocked(std::string_view) const { return true; }

bool BuildingBoosts::is_statue(std::string_view key) {
    return std::find(STATUES.begin(), STATUES.end(), key) != STATUES.end();
}

double BuildingBoosts::cost(std::string_view key, int level) {
    if (is_statue(key)) return 100000.0 * level;
    if (level <= 10) return std::round(std::pow(2.35, level) * 1.1) * 100.0;
    return std::round(std::pow(2.35, 10) * 1.1 * std::pow(1.6, level - 10)) * 100.0;
}

void BuildingBoosts::level_up_building(std::string_view key, int levels) {
    auto it = levels_.find(key);
    if (it == levels_.end()) it = levels_.emplace(std::string(key), 0).first;
    it->second += levels;
    recompute();
    level_changed.emit();
}

void BuildingBoosts::recompute() {
    all_statues_level_ = 0;
    for (const auto& [key, lv] : levels_)
        if (is_statue(key)) all_statues_level_ += lv;
}

}  // namespace game
