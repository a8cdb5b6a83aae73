/*
 * Turns trait levels into numbers and answers questions about trait rows. The default constructor
 * loads the table, logs load problems and check findings, and keeps the table either way; the
 * other constructor takes a table as given, without running the check. Values, combination levels
 * and the repeat check all go through the static value function, so they share one formula. The
 * result of combinations is meant to come back into value as the additional level.
 */
#include "game/skills/skill_boosts.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "game/core/colors.hpp"
#include "game/core/files.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/skills/trait_keys.hpp"

namespace game {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The highest value a row reaches at any own level (levels only add up in both forms).
double highest_value(const SkillBoostRow& row, double additional) {
    // Level 0 is a candidate because a falling row is highest there: start 1, growth -0.1 and max
    // 5 give 1 at level 0 but 0.5 at level 5.
    const double at_zero = SkillBoosts::value(row, 0, additional);
    if (row.infinite()) {
        // A row without a maximum has no top level to evaluate, so its growth decides. An
        // exponential row starting at 0 stays at 0 whatever its growth.
        const bool grows = row.exponential ? (row.start_value != 0.0 && std::fabs(row.growth) > 1.0) : row.growth > 0.0;
        return grows ? kInf : at_zero;
    }
    // The cap keeps the conversion to int within range when the row's maximum is huge.
    const int top = static_cast<int>(std::min(row.max, 1e9));
    return std::max(at_zero, SkillBoosts::value(row, top, additional));
}

// Every key of a prerequisite cell: alternatives split at "/", keys at blanks.
std::vector<std::string> q_skill_keys(std::string_view cell) {
    std::vector<std::string> keys;
    std::string word;
    for (char c : cell) {
        if (c == '/' || c == ' ') {
            if (!word.empty()) keys.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before reuse. "a/b c"
            // gives a, b and c; repeated separators add no empty keys.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) keys.push_back(std::move(word));
    return keys;
}

// Answers false when no services exist, as test_mode_on does, so a table can be queried without
// them.
bool ascensions_made() { return has_services() && svc().ascensions.ascensioned(); }
bool test_mode_on() { return has_services() && svc().test.test(); }

}  // namespace

SkillBoosts::SkillBoosts() {
    const std::vector<std::string> split(LIST_COLUMNS.begin(), LIST_COLUMNS.end());
    std::string file(Files::CSV_PATH);
    // CSV_PATH must contain "%s": without it find returns npos and replace throws out_of_range.
    file.replace(file.find("%s"), 2, TraitTable::SOURCE);
    TraitTableLoad loaded = TraitTable::read(Files::load_csv(TraitTable::SOURCE, split), file);
    for (const auto& p : loaded.problems) log::error(p);
    table_ = std::move(loaded.table);
    const TraitTableCheck found =
        check(table_, SkillFactory::named_trait_keys(), SkillFactory::highest_base_repeat_cast());
    for (const auto& e : found.errors) log::error(e);
    for (const auto& w : found.warnings) log::warning(w);
}

SkillBoosts::SkillBoosts(TraitTable table) : table_(std::move(table)) {}

double SkillBoosts::value(const SkillBoostRow& row, int level, double additional_level) {
    // Only the skill's own level is cut at the maximum; additional levels go past it. With start
    // 0, growth 0.1 and max 5, own level 7 plus 2 additional counts as 5 + 2 = 7 and gives 0.7.
    const double own = row.infinite() ? static_cast<double>(level) : std::min(row.max, static_cast<double>(level));
    const double n = own + additional_level;
    return row.exponential ? row.start_value * std::pow(row.growth, n) : row.start_value + row.growth * n;
}

double SkillBoosts::value(std::string_view type, int level, double additional_level) const {
    const SkillBoostRow* r = table_.find(type);
    // An unknown key gives 0, even for a trait that is used as a factor.
    return r ? value(*r, level, additional_level) : 0.0;
}

TraitBonus SkillBoosts::combinations(const TraitLevels& boosts) const {
    TraitBonus result;
    for (const auto& [key, level] : boosts) {
        const SkillBoostRow* r = table_.find(key);
        if (!r || r->combinations.empty()) continue;
        // Taken at the own level alone, so levels fed by other traits do not chain on to further
        // targets.
        const double v = value(*r, level);
        // Several sources add up, and a target listed twice in one row receives the value twice.
        // Two rows worth 1 and 0.5 give their shared target 1.5 levels.
        for (const std::string& target : r->combinations) result[target] += v;
    }
    return result;
}

bool SkillBoosts::maxed(std::string_view type, const TraitLevels& boosts) const {
    const SkillBoostRow* r = table_.find(type);
    if (!r || r->infinite()) return false;
    auto it = boosts.find(type);
    // A trait the skill lacks counts as level 0, so a row with a maximum of 0 is maxed from the
    // start.
    return r->max <= (it == boosts.end() ? 0 : it->second);
}

bool SkillBoosts::infinite(std::string_view key) const {
    const SkillBoostRow* r = table_.find(key);
    return r && r->infinite();
}

std::string SkillBoosts::icon(std::string_view key) const {
    const SkillBoostRow* r = table_.find(key);
    if (!r || r->icon.empty()) return {};
    return std::string(PATH) + r->icon + ".png";
}

std::string SkillBoosts::capitalized(std::string_view key) {
    std::string spaced;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '_') {
            spaced += ' ';
            continue;
        }
        // Prevents a double space where an underscore already made one: "fire_Rate" and "fireRate"
        // both become "Fire Rate". Each capital inside a word starts a new one, so "HP" becomes "H
        // P".
        const bool inside_word = !spaced.empty() && spaced.back() != ' ';
        if (std::isupper(static_cast<unsigned char>(c)) && inside_word) spaced += ' ';
        spaced += c;
    }
    bool word_start = true;
    for (char& c : spaced) {
        c = static_cast<char>(word_start ? std::toupper(static_cast<unsigned char>(c))
                                         : std::tolower(static_cast<unsigned char>(c)));
        word_start = c == ' ';
    }
    return spaced;
}

std::string SkillBoosts::boost_name(std::string_view key) const {
    // The name is derived from the key only when the table lacks the whole column. With the column
    // present, an empty cell or an unknown key gives an empty name.
    if (!table_.has_show_name_column()) return capitalized(key);
    const SkillBoostRow* r = table_.find(key);
    return r ? r->show_name : std::string();
}

engine::Color SkillBoosts::boost_color(std::string_view key) const {
    const SkillBoostRow* r = table_.find(key);
    return Colors::tier_color(r ? std::string_view(r->tier) : std::string_view());
}

int SkillBoosts::weight(std::string_view key) const {
    const SkillBoostRow* r = table_.find(key);
    if (!r) return 1;
    // Tested before the tier, so an unlimited row sorts after the limited ones whatever its tier.
    if (r->infinite()) return 100;
    const std::string tier = upper(r->tier);
    if (tier == "RARE") return 2;
    if (tier == "EPIC") return 4;
    if (tier == "LEGENDARY") return 8;
    return 1;
}

bool SkillBoosts::sort_boosts(std::string_view a, std::string_view b) const {
    const int wa = weight(a), wb = weight(b);
    // Lighter traits come first and equal weights go by shown name. Equal names compare false both
    // ways, as std::sort requires of its comparison.
    if (wa != wb) return wa < wb;
    return boost_name(a) < boost_name(b);
}

bool SkillBoosts::hide_in_dict(std::string_view key) const {
    const SkillBoostRow* r = table_.find(key);
    if (!r) return false;
    if (r->hide_in_dict) return true;
    // Either an ascension or test mode reveals such a row; without services it stays hidden.
    return r->hide_before_ascension && !ascensions_made() && !test_mode_on();
}

std::optional<std::string> SkillBoosts::choose_boost(const std::vector<std::string>& available_boosts) const {
    return Util::take_one(available_boosts);
}

TraitTableCheck SkillBoosts::check(const TraitTable& table, std::span<const std::string> named_keys,
                                   double base_repeat) {
    TraitTableCheck out;
    const std::string source(TraitTable::SOURCE);

    std::vector<std::string> missing;
    // The search through missing reports a key named several times only once, in the order first
    // named.
    for (const std::string& key : named_keys)
        if (!table.find(key) && std::find(missing.begin(), missing.end(), key) == missing.end()) missing.push_back(key);
    if (!missing.empty()) {
        std::string list;
        for (const auto& k : missing) list += (list.empty() ? "" : ", ") + k;
        out.errors.push_back(source + ": " + std::to_string(missing.size()) +
                             " trait keys the game names have no row: " + list);
    }

    auto starts_at_one = [&](std::string_view key) {
        const SkillBoostRow* r = table.find(key);
        // The comparison is exact, and a key without a row is passed over here.
        if (r && r->start_value != 1.0)
            out.errors.push_back(source + ": row \"" + r->key + "\" starts at " + std::to_string(r->start_value) +
                                 "; a skill without the trait needs 1");
    };
    for (std::string_view key : TraitKeys::FACTORS) starts_at_one(key);
    for (std::string_view key : TraitKeys::LOWEST_DIE_FACE) starts_at_one(key);

    // A repeat chance of 1 or more makes a skill re-cast itself forever, so the worst case (own
    // level at max plus everything other traits can feed in) must stay below 1.
    if (const SkillBoostRow* repeat = table.find("repeat_cast")) {
        // Sums the most levels other rows can feed into repeat_cast, mirroring combinations: each
        // source at its best own level, with no chained levels, counted once per listing.
        double fed = 0.0;
        for (const SkillBoostRow& r : table.rows()) {
            const auto n = std::count(r.combinations.begin(), r.combinations.end(), "repeat_cast");
            // A source that can only lower the chance counts as 0, because the worst case is a
            // skill without it.
            if (n > 0) fed += static_cast<double>(n) * std::max(0.0, highest_value(r, 0.0));
        }
        // With base 0.1, start 0, growth 0.1, max 5 and 2 fed levels, the worst case is 0.1 + 0.1
        // * 7 = 0.8, which passes.
        const double worst = base_repeat + highest_value(*repeat, fed);
        // Written as a negation so that NaN is reported too; zero growth times infinitely many fed
        // levels gives one.
        if (!(worst < 1.0))
            out.errors.push_back(source + ": \"repeat_cast\" can reach a chance of " + std::to_string(worst) +
                                 "; it must stay below 1");
    }

    // A key that names no row makes the trait feed, block or wait for nothing.
    for (const SkillBoostRow& r : table.rows()) {
        // The offer filter reads the rows of fed and maxed keys; conflicts and prerequisites are
        // only compared, so a stray key there is a typo that quietly blocks or frees an offer.
        auto unknown = [&](std::vector<std::string>& to, std::string_view column, const std::string& key) {
            // Empty entries are skipped without a message.
            if (!key.empty() && !table.find(key))
                to.push_back(source + ": row \"" + r.key + "\" names \"" + key + "\" in " + std::string(column) +
                             ", which has no row");
        };
        for (const auto& k : r.combinations) unknown(out.errors, "combinations", k);
        for (const auto& k : r.maxed_q_skills) unknown(out.errors, "maxed_q_skills", k);
        for (const auto& k : r.conflicts) unknown(out.warnings, "conflicts", k);
        for (const auto& k : q_skill_keys(r.q_skills)) unknown(out.warnings, "q_skills", k);
    }

    for (const SkillBoostRow& r : table.rows())
        if (!r.boost_tint.empty() && !engine::Color::from_html(r.boost_tint))
            out.warnings.push_back(source + ": row \"" + r.key + "\" has boost_tint \"" + r.boost_tint +
                                   "\", which is not a colour; bullets stay white");
    return out;
}

}  // namespace game
