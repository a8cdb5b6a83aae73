#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/save_json.hpp"

namespace game {

// One row of a data table as read from its CSV file: column name to cell text, in column order.
using TextRow = std::vector<std::pair<std::string, std::string>>;

// "TRUE" -> true, "FALSE" -> false, "INF" -> infinity, anything else stays text.
Json special_check(std::string_view text);

// The typing rule of data-table cells: a cell that reads wholly as a number becomes a real
// number when it is not zero, or when it is written "0" or "0.0" ("-0" and "0.00" stay text);
// everything else goes through special_check.
Json type_cell(std::string_view text);

// Turns rows into the table: enabled rows only (a present "enabled" cell must be exactly
// "TRUE"), every cell typed, the `split` columns cut at blanks into lists of words, keyed by the
// "key" cell's text; a later row with the same key replaces the earlier one. Rows without a key
// cell are skipped and named in `skipped` (by 1-based data row number) when given.
Json build_table(const std::vector<TextRow>& rows, const std::vector<std::string>& split,
                 std::vector<int>* skipped = nullptr);

// The text of a typed value, as it shows when a list column is split or a key is stored:
// whole numbers without a fraction ("5"), other numbers in their shortest form.
std::string value_text(const Json& v);

}  // namespace game
