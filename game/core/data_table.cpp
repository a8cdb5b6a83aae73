/*
 * Turns rows of cell text into one typed JSON object. type_cell tries a cell as a number first and
 * hands everything else to special_check for the fixed words. build_table runs each cell of a kept
 * row through that typing, then uses value_text to turn typed values back into text for list
 * columns and for the keys of the result. Nothing is remembered between calls.
 */
#include "game/core/data_table.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

Json special_check(std::string_view text) {
    if (text == "TRUE") return true;
    if (text == "FALSE") return false;
    if (text == "INF") return std::numeric_limits<double>::infinity();
    return std::string(text);
}

Json type_cell(std::string_view text) {
    std::string_view digits = text;
    // from_chars does not accept a leading plus sign, so "+5" has to lose it to become 5.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double value = 0;
    if (!digits.empty()) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it cannot use; "12abc" would give 12, so the end
        // position must be the end of the cell.
        bool whole = ec == std::errc() && end == digits.data() + digits.size();
        // from_chars also reads "inf" and "nan", which the finite test leaves as text. The zero
        // test looks at the original text, so "+0" stays text too.
        if (whole && std::isfinite(value) && (value != 0.0 || text == "0" || text == "0.0")) return value;
    }
    return special_check(text);
}

std::string value_text(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) {
        double d = v.get<double>();
        if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
        // The 1e15 limit keeps the cast within the range of long long.
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    return v.dump();
}

Json build_table(const std::vector<TextRow>& rows, const std::vector<std::string>& split, std::vector<int>* skipped) {
    Json table = Json::object();
    int row_number = 0;
    for (const TextRow& row : rows) {
        // Counted before any row is dropped, so a reported number matches the row's place in the
        // input, disabled rows included.
        ++row_number;
        const std::string* enabled = nullptr;
        const std::string* key = nullptr;
        for (const auto& [column, cell] : row) {
            if (column == "enabled") enabled = &cell;
            else if (column == "key") key = &cell;
        }
        if (enabled && *enabled != "TRUE") continue;
        if (!key) {
            if (skipped) skipped->push_back(row_number);
            continue;
        }
        Json typed = Json::object();
        for (const auto& [column, cell] : row) {
            Json value = type_cell(cell);
            bool is_split = false;
            for (const auto& s : split) is_split = is_split || s == column;
            if (is_split) {
                Json words = Json::array();
                std::string text = value_text(value);
                std::size_t i = 0;
                while (i < text.size()) {
                    std::size_t j = text.find(' ', i);
                    if (j == std::string::npos) j = text.size();
                    if (j > i) words.push_back(text.substr(i, j - i));
                    // Steps over the blank just found. With "a  b" the second blank gives j == i,
                    // so no empty word is added.
                    i = j + 1;
                }
                value = std::move(words);
            }
            typed[column] = std::move(value);
        }
        // The key is typed and turned back to text, so "5", "5.0" and "+5" all name the entry "5".
        table[value_text(type_cell(*key))] = std::move(typed);
    }
    return table;
}

}  // namespace game
