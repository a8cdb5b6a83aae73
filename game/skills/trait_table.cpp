/*
 * Turns the JSON trait table into rows with an index by key, gathering every problem on the way.
 * TraitTable::read() checks the table's shape and required columns first, then fills each row
 * through Reader, which reports a bad cell and lets a fallback value stand in. It returns the
 * table together with the problems, while from_json() turns any problem into one parse error.
 * Lookups go through the index into the row list, so the two have to grow together.
 */
#include "game/skills/trait_table.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <algorithm>

#include "game/core/data_table.hpp"
#include "game/skills/trait_keys.hpp"

namespace game {
namespace {

// Collects the problems of one table so that a broken file is reported whole, not one fix at a time.
class Reader {
public:
    // Keeps a reference and a view, so the problem list and the source name must outlive the
    // reader.
    Reader(std::vector<std::string>& problems, std::string_view source) : problems_(problems), source_(source) {}

    void problem(const std::string& key, std::string_view column, const std::string& what) {
        problems_.push_back(std::string(source_) + ": row \"" + key + "\", column \"" + std::string(column) +
                            "\": " + what);
    }

    // A number cell; text that reads wholly as a finite number counts too ("0.00").
    std::optional<double> number(const std::string& key, const Json& row, std::string_view column,
                                 bool allow_inf = false) {
        // Unlike the text and list helpers, this one needs the column to be there: at() throws
        // when it is absent.
        const Json& cell = row.at(std::string(column));
        if (cell.is_number()) {
            const double v = cell.get<double>();
            // With allow_inf only positive infinity passes; NaN fails both tests.
            if (std::isfinite(v) || (allow_inf && v > 0)) return v;
        } else if (cell.is_string()) {
            const std::string& text = cell.get_ref<const std::string&>();
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The parse has to use up the whole text, so "12px" is refused. The text "inf" parses
            // but is not finite, so it is refused even with allow_inf.
            if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(v)) return v;
        }
        problem(key, column, "\"" + value_text(cell) + "\" is not a number" + (allow_inf ? " or INF" : ""));
        return std::nullopt;
    }

    // TRUE or FALSE; an empty cell or an absent column is false unless the column is required.
    bool boolean(const std::string& key, const Json& row, std::string_view column, bool required = false) {
        auto it = row.find(std::string(column));
        if (it == row.end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        // An empty cell in a required column falls through to the report below.
        if (!required && it->is_string() && it->get_ref<const std::string&>().empty()) return false;
        problem(key, column, "\"" + value_text(*it) + "\" is not TRUE or FALSE");
        return false;
    }

    static std::string text(const Json& row, std::string_view column) {
        auto it = row.find(std::string(column));
        return it == row.end() ? std::string() : value_text(*it);
    }

    static std::vector<std::string> list(const Json& row, std::string_view column) {
        std::vector<std::string> out;
        auto it = row.find(std::string(column));
        if (it == row.end()) return out;
        if (it->is_array()) {
            for (const Json& word : *it) out.push_back(value_text(word));
            return out;
        }
        // A table read without splitting this column: cut it here.
        const std::string all = value_text(*it);
        std::size_t i = 0;
        while (i < all.size()) {
            std::size_t j = all.find(' ', i);
            if (j == std::string::npos) j = all.size();
            // Runs of spaces give no empty words: "a  b" yields "a" and "b".
            if (j > i) out.push_back(all.substr(i, j - i));
            i = j + 1;
        }
        return out;
    }

private:
    std::vector<std::string>& problems_;
    std::string_view source_;
};

// The level-0 value a skill without the trait needs, for a start value that could not be read.
double neutral_start(std::string_view key) {
    // The parameter is generic because the key arrays differ in length and so in type.
    auto is = [&](auto list) { return std::find(list.begin(), list.end(), key) != list.end(); };
    return is(TraitKeys::FACTORS) || is(TraitKeys::LOWEST_DIE_FACE) ? 1.0 : 0.0;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += (all.empty() ? "" : "\n") + line;
    return all;
}

}  // namespace

// True for a max cell read as INF, the one column for which read() allows it.
bool SkillBoostRow::infinite() const { return std::isinf(max); }

engine::Result<TraitTable> TraitTable::from_json(const Json& table) {
    // The strict way in: one bad cell rejects the whole table, and the error text holds each
    // problem on its own line.
    TraitTableLoad loaded = read(table);
    if (!loaded.problems.empty()) return engine::make_error(engine::ErrorCode::Parse, join_lines(loaded.problems));
    // The table is a member of a local, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(loaded.table);
}

TraitTableLoad TraitTable::read(const Json& table, std::string_view source) {
    TraitTableLoad out;
    std::vector<std::string>& problems = out.problems;
    Reader read(problems, source);
    TraitTable& t = out.table;
    if (!table.is_object()) {
        problems.push_back(std::string(source) + ": the table is not a set of rows");
        return out;
    }
    // Every row of a CSV file has the same columns, so one report per missing column is enough.
    for (std::string_view column : REQUIRED) {
        // Stops at the first row lacking the column. A table without rows has nothing to lack and
        // passes.
        for (const auto& [key, row] : table.items()) {
            if (!row.contains(std::string(column))) {
                problems.push_back(std::string(source) + ": required column \"" + std::string(column) +
                                   "\" is missing");
                break;
            }
        }
    }
    // Returns with no rows, because the cell reads below count on the required columns.
    if (!problems.empty()) return out;

    // An empty table counts as having names; otherwise a single row with the column is enough.
    t.has_show_name_ = table.empty();
    for (const auto& [key, row] : table.items()) {
        if (row.contains("show_name")) t.has_show_name_ = true;
        if (key.empty()) {
            problems.push_back(std::string(source) + ": a row has an empty key");
            continue;
        }
        SkillBoostRow r;
        r.key = key;
        // An unreadable start is reported, yet the row is kept: "size_scale" then starts at 1 and
        // "mob_hp" at 0.
        r.start_value = read.number(key, row, "start_value").value_or(neutral_start(key));
        // Only this exact word sets the flag. It is read before growth, whose fallback depends on
        // it: a factor of 1 or a step of 0.
        r.exponential = Reader::text(row, "growth_type") == "exponential";
        // An unreadable growth leaves the value where it starts.
        r.growth = read.number(key, row, "growth").value_or(r.exponential ? 1.0 : 0.0);
        // Infinity is accepted here for a trait without a cap; an unreadable cell becomes 0.
        r.max = read.number(key, row, "max", true).value_or(0.0);
        r.level_required = read.number(key, row, "level_required").value_or(0.0);
        r.holding = read.boolean(key, row, "holding", true);
        r.tier = Reader::text(row, "tier");
        r.show_name = Reader::text(row, "show_name");
        r.description = Reader::text(row, "description");
        r.effect = Reader::text(row, "effect");
        r.percentage = read.boolean(key, row, "percentage");
        r.meta1 = Reader::text(row, "meta1");
        r.meta2 = Reader::text(row, "meta2");
        r.meta = Reader::text(row, "meta");
        r.icon = Reader::text(row, "icon");
        r.conflicts = Reader::list(row, "conflicts");
        r.combinations = Reader::list(row, "combinations");
        r.q_skills = Reader::text(row, "q_skills");
        r.maxed_q_skills = Reader::list(row, "maxed_q_skills");
        r.cost_more_mp = read.boolean(key, row, "cost_more_mp");
        r.boost_tint = Reader::text(row, "boost_tint");
        r.hide_in_dict = read.boolean(key, row, "hide_in_dict");
        r.hide_before_ascension = read.boolean(key, row, "hide_before_ascension");
        // The current size is the position the row is about to take, so this comes before the
        // push. It also needs r.key, which the move below gives away.
        t.index_.emplace(r.key, t.rows_.size());
        t.rows_.push_back(std::move(r));
    }
    return out;
}

// Gives null for an unknown key. The pointer leads into the table's own rows, so it must not be
// used after the table is gone.
const SkillBoostRow* TraitTable::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second];
}

}  // namespace game
