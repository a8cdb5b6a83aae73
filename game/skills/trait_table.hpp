#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/result.hpp"
#include "engine/util/string_map.hpp"
#include "game/core/json_fwd.hpp"

namespace game {

// One trait of the "skill_boosts" data table, typed. Text and boolean columns that a table leaves
// out read as their empty cell.
struct SkillBoostRow {
    std::string key;
    double start_value = 0.0;
    double growth = 0.0;
    bool exponential = false;  // "growth_type" is "exponential"
    double max = 0.0;          // infinity for "INF"
    std::string tier;
    std::string show_name;
    std::string description;
    std::string effect;
    bool percentage = false;
    std::string meta1, meta2, meta;
    std::string icon;
    std::vector<std::string> conflicts;
    std::vector<std::string> combinations;
    std::string q_skills;
    std::vector<std::string> maxed_q_skills;
    double level_required = 0.0;
    bool cost_more_mp = false;
    std::string boost_tint;
    bool holding = false;
    bool hide_in_dict = false;
    bool hide_before_ascension = false;

    bool infinite() const;
};

class TraitTable;

// What reading a table gave: the rows that could be read, and one line per problem.
struct TraitTableLoad;

// The rows of the trait table in file order, found by key.
class TraitTable {
public:
    // The columns whose cells are never empty; a table without one of them does not load.
    static constexpr std::string_view REQUIRED[] = {"key", "start_value", "growth", "max", "level_required",
                                                    "holding"};
    static constexpr std::string_view SOURCE = "skill_boosts";

    TraitTable() = default;

    // Types the rows that load_csv gave (list columns already split). Either every row reads, or
    // the error lists every problem found: a missing required column, a cell that is not a
    // number, not "INF" where "max" wants one, or not TRUE/FALSE where a boolean belongs.
    static engine::Result<TraitTable> from_json(const Json& table);
    // Like from_json, but a malformed cell costs only that cell: it reads as its column's
    // neutral value (a factor's start 1, anything else 0 or false, "max" 0 so the trait is never
    // offered) and its problem names `source`, the row's key and the column. A missing required
    // column still leaves the table empty.
    static TraitTableLoad read(const Json& table, std::string_view source = SOURCE);

    const SkillBoostRow* find(std::string_view key) const;
    const std::vector<SkillBoostRow>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    // Only a table without this column shows a trait's key capitalised as its name.
    bool has_show_name_column() const { return has_show_name_; }

private:
    std::vector<SkillBoostRow> rows_;
    engine::StringMap<std::size_t> index_;
    bool has_show_name_ = true;
};

struct TraitTableLoad {
    TraitTable table;
    std::vector<std::string> problems;
};

}  // namespace game
