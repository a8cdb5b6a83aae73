/*
 * Sums damage and healing per character key for one wave and folds the damage into the run's
 * totals. The record calls fill the two tables, the frame callback adds time while the clock runs,
 * and record() reads both without changing them. Calling record() twice before clear() therefore
 * adds the same damage twice.
 */
#include "game/battle/analyzer.hpp"

#include "game/battle/difficulty.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// Looks up by view first, so a std::string is built only when a key appears for the first time.
Analyzer::Sums& slot(Analyzer::Table& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) it = table.emplace(std::string(key), Analyzer::Sums{}).first;
    return it->second;
}

std::string text(const Analyzer::Table& table, const Global& hub) {
    std::string out = "{";
    for (const auto& [key, s] : table) {
        if (out.size() > 1) out += ", ";
        out += "\"" + key + "\": {\"raw\": " + hub.number(s.raw, false) + ", \"real\": " + hub.number(s.real, false) + "}";
    }
    return out + "}";
}

}  // namespace

Analyzer::Analyzer() : engine::Node("Analyzer") { set_process(true); }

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

// The duration keeps its last value here; start() sets it back to 0.
void Analyzer::clear() {
    damage_.clear();
    heal_.clear();
    running_ = false;
}

void Analyzer::start() {
    duration_ = 0.0;
    running_ = true;
}

void Analyzer::process(double delta) {
    if (running_) duration_ += delta;
}

void Analyzer::record() {
    Services& sv = svc();
    for (const auto& [key, s] : damage_) {
        Difficulty::DamageTotals& run = sv.difficulty.damages[key];
        run.raw += s.raw;
        run.real += s.real;
    }
    const Test& test = sv.test;
    const Global& hub = sv.global;
    test.p("damage " + text(damage_, hub) + ", heal " + text(heal_, hub) + ", duration " + hub.number(duration_, false));
    // A wave with no time on the clock prints no rate, which avoids a division by zero. 300 raw
    // over a duration of 60 prints 5.
    if (duration_ > 0.0)
        for (const auto& [key, s] : damage_) test.p("dps " + key + ": " + hub.number(s.raw / duration_, false));
}

}  // namespace game
