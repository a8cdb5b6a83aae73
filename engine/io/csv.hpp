#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.hpp"

namespace engine {

// One data row: its cells by column name, in the header's order.
class CsvRow {
public:
    CsvRow(std::shared_ptr<const std::vector<std::string>> header, std::vector<std::string> cells, int line);

    // The cell of a column, or nullptr when the table has no such column.
    const std::string* find(std::string_view column) const;
    // The cell of a column, or the fallback when the table has no such column.
    std::string_view get(std::string_view column, std::string_view fallback = {}) const;
    bool has(std::string_view column) const { return find(column) != nullptr; }

    const std::vector<std::string>& header() const { return *header_; }
    const std::vector<std::string>& cells() const { return cells_; }
    int line() const { return line_; }  // where the row starts in its file, from 1

    friend bool operator==(const CsvRow& a, const CsvRow& b) { return *a.header_ == *b.header_ && a.cells_ == b.cells_; }

private:
    std::shared_ptr<const std::vector<std::string>> header_;
    std::vector<std::string> cells_;
    int line_ = 0;
};

// A table: the header line and the rows in file order.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    int column(std::string_view name) const;  // index in header, -1 when absent
    friend bool operator==(const CsvTable&, const CsvTable&) = default;
};

// RFC 4180 with the usual tolerances: quoted fields with "" for a quote and line breaks inside,
// LF or CRLF line ends, a UTF-8 byte order mark, empty lines skipped. Rows with another number of
// fields than the header, an unterminated quote, text after a closing quote and a repeated column
// name are ErrorCode::Parse errors naming the source and the line.
Result<CsvTable> parse_csv(std::string_view text, std::string_view source = "CSV text");
Result<CsvTable> load_csv(const std::filesystem::path& file);

// The table as CSV text that parse_csv reads back to the same table (LF line ends, quotes only
// where needed).
std::string write_csv(const CsvTable& table);

}  // namespace engine
