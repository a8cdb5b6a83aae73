/*
 * Checks the trait table against the keys that code names and puts the findings into words. The
 * list methods walk the table or a key list and return keys or short phrases; text() builds a
 * section per skill from SkillFactory's catalogue and adds those lists at the end. Small helpers
 * decide whether a row's value moves with its level and format the numbers. The table is held by
 * reference and only read, so it must outlive the report.
 */
#include "game/devtools/trait_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "game/skills/skill_factory.hpp"
#include "game/skills/trait_keys.hpp"

namespace game {
namespace {

// Keys whose value some code reads by name.
const std::set<std::string, std::less<>>& read_by_code() {
    // Filled on the first call and kept for the rest of the run. A key that code begins to read
    // has to be in one of these lists, or inert_rows() reports its row unless that row feeds
    // another.
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> out;
        auto add = [&](const auto& list) {
            for (std::string_view k : list) out.emplace(k);
        };
        add(TraitKeys::FACTORS);
        add(TraitKeys::LOWEST_DIE_FACE);
        add(TraitKeys::FLAGS);
        add(TraitKeys::AMOUNTS);
        add(TraitKeys::STATUS_EFFECTS);
        out.emplace(TraitKeys::START_POINTS);
        return out;
    }();
    return keys;
}

// An exponential row multiplies, so a start of 0 or a growth of 1 keeps it still; any other row
// moves with a growth that is not 0. A row with no levels to take cannot move at all.
bool grows(const SkillBoostRow& row) {
    if (row.max <= 0.0) return false;
    return row.exponential ? row.start_value != 0.0 && row.growth != 1.0 : row.growth != 0.0;
}

// Four significant digits without trailing zeros: 1.5 stays "1.5" and 12346 becomes "1.235e+04".
std::string number(double v) {
    if (std::isinf(v)) return "INF";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

std::vector<std::string> TraitReport::inert_rows() const {
    // The fed keys are gathered in a pass of their own, since a row may be fed by one that comes
    // later in the table.
    std::set<std::string, std::less<>> fed;
    for (const SkillBoostRow& r : traits_.all().rows())
        if (grows(r) || r.start_value != 0.0) fed.insert(r.combinations.begin(), r.combinations.end());
    std::vector<std::string> out;
    for (const SkillBoostRow& r : traits_.all().rows()) {
        const bool read = read_by_code().contains(r.key);
        const bool feeds = !r.combinations.empty() && (grows(r) || r.start_value != 0.0);
        const bool moves = grows(r) || fed.contains(r.key);
        // A row escapes the list if code reads it and its value moves, or if it feeds other keys.
        // A read key with start 5, growth 0 and no combinations is listed, until some working row
        // names it in its combinations.
        if (!(read && moves) && !feeds) out.push_back(r.key);
    }
    return out;
}

std::vector<std::string> TraitReport::keys_without_row() const {
    std::vector<std::string> out;
    // The search through `out` keeps a key that is named repeatedly to one entry, at its first
    // place.
    for (const std::string& k : SkillFactory::named_trait_keys())
        if (!traits_.row(k) && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    return out;
}

std::vector<std::string> TraitReport::factors_at_zero() const {
    std::vector<std::string> out;
    auto look = [&](const auto& list) {
        for (std::string_view k : list)
            if (const SkillBoostRow* r = traits_.row(k); r && r->start_value == 0.0) out.emplace_back(k);
    };
    look(TraitKeys::FACTORS);
    look(TraitKeys::LOWEST_DIE_FACE);
    return out;
}

std::vector<std::string> TraitReport::super_levels(std::string_view super_key) const {
    std::vector<std::string> out;
    // The super attack is treated as a trait at level 1, and the table works out what that raises.
    // Entries of 0 levels are left out.
    const TraitLevels lent = {{std::string(super_key), 1}};
    for (const auto& [key, levels] : traits_.combinations(lent))
        if (levels != 0.0) out.push_back(key + " +" + number(levels));
    return out;
}

std::string TraitReport::text() const {
    std::string out = "Trait report (" + std::to_string(traits_.all().size()) + " rows)\n";
    for (const auto& [skill, recipe] : SkillFactory::SKILLS()) {
        if (recipe.boosts.empty()) continue;  // monster, boss and minion skills are offered nothing
        std::string super;
        if (const auto* s = recipe.attribute("super_name"))
            if (const auto* text = std::get_if<std::string>(s)) super = *text;
        out += "\n" + skill + " (" + recipe.name + ")\n";
        // The recipe's own boosts come first, then the LAST_CHOICE keys that its exclude list does
        // not strike out.
        std::vector<std::string> offers = recipe.boosts;
        for (std::string_view k : SkillFactory::LAST_CHOICE)
            if (std::find(recipe.exclude.begin(), recipe.exclude.end(), k) == recipe.exclude.end())
                offers.emplace_back(k);
        for (const std::string& k : offers) {
            const SkillBoostRow* r = traits_.row(k);
            if (!r) {
                out += "  " + k + ": NO ROW\n";
                continue;
            }
            // An endless row has no last level to show, so level 10 stands in for it.
            const int top = r->infinite() ? 10 : static_cast<int>(r->max);
            out += "  " + k + ": " + number(SkillBoosts::value(*r, 0)) + " / " + number(SkillBoosts::value(*r, 5)) +
                   " / " + number(SkillBoosts::value(*r, top)) + (r->infinite() ? " (lv 10, endless)" : " (max " +
                   number(r->max) + ")");
            if (!r->combinations.empty()) {
                std::vector<std::string> fed;
                // Asks what this key alone raises at `top`, so nothing lent by other traits is
                // counted.
                for (const auto& [key, levels] : traits_.combinations({{k, top}})) fed.push_back(key + " +" + number(levels));
                out += "; at max feeds " + joined(fed);
            }
            out += "\n";
        }
        if (!super.empty()) out += "  super " + super + ": " + joined(super_levels(super)) + "\n";
    }
    out += "\nRows that can never change anything: " + joined(inert_rows()) + "\n";
    out += "Keys named by code without a row: " + joined(keys_without_row()) + "\n";
    out += "Factors that start at 0: " + joined(factors_at_zero()) + "\n";
    return out;
}

}  // namespace game
