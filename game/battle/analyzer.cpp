#include "game/battle/analyzer.hpp"

namespace game {
namespace {

Analyzer::Sums& slot(std::map<std::string, Analyzer::Sums, std::less<>>& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) it = table.emplace(std::string(key), Analyzer::Sums{}).first;
    return it->second;
}

}  // namespace

void Analyzer::record_damage(std::string_view character_key, double raw, double real) {
    if (character_key.empty()) return;
    Sums& s = slot(damage_, character_key);
    s.raw += raw;
    s.real += real;
}

void Analyzer::record_heal(std::string_view character_key, double value) {
    if (character_key.empty()) return;
    Sums& s = slot(heal_, character_key);
    s.raw += value;
    s.real += value;
}

void Analyzer::clear() {
    damage_.clear();
    heal_.clear();
}

}  // namespace game
