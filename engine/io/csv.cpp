/*
 * Turns CSV text into a table in one forward pass, and a table back into text. parse_csv() pulls
 * records from Reader one at a time: the first that is not blank becomes the header, which the
 * rows share through one pointer, and later ones must match its field count. The first error ends
 * the parse and is returned instead of a table. The writer quotes the cells that Reader would
 * otherwise split or alter, so the quoting rules of the two halves must change together.
 */
#include "engine/io/csv.hpp"

#include <algorithm>

#include "engine/io/files.hpp"

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Record {
    std::vector<std::string> fields;
    int line = 0;
    bool blank = false;  // an empty line: no characters at all
};

// Keeps views of the text and the source name, so both must outlive it. Call next() only while
// done() is false; at the end of the text it would still return a blank record.
class Reader {
public:
    Reader(std::string_view text, std::string_view source) : text_(text), source_(source) {
        if (text_.starts_with(kBom)) text_.remove_prefix(kBom.size());
    }

    bool done() const { return pos_ >= text_.size(); }

    Result<Record> next() {
        Record rec;
        // Taken before any field is read, because a quoted field with line breaks moves line_ on.
        rec.line = line_;
        bool any_quoted = false;
        for (;;) {
            std::string field;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                any_quoted = true;
                if (auto q = quoted(field); !q) return q.error();
            } else {
                // Quotes are special only at the start of a field, so a"b is read as it stands.
                while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r')
                    field += text_[pos_++];
            }
            rec.fields.push_back(std::move(field));
            // The end is tested after the push, so text that ends in a comma, such as a, gives two
            // fields, the second empty.
            if (pos_ >= text_.size()) break;
            const char c = text_[pos_++];
            if (c == ',') continue;
            // CRLF is taken as one line end; a lone CR ends the record too.
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            ++line_;
            break;
        }
        // A line holding just "" is a real record with one empty field, which is why any_quoted is
        // needed to tell it from an empty line.
        rec.blank = !any_quoted && rec.fields.size() == 1 && rec.fields[0].empty();
        return rec;
    }

private:
    // Starts with pos_ on the opening quote and, on success, leaves it on a comma, a line end or
    // the end of the text, for next() to handle. The input "a""b" gives a"b.
    Result<void> quoted(std::string& field) {
        const int opened = line_;
        ++pos_;
        for (;;) {
            // Reports the line where the quote was opened, since the scan may have run many lines
            // past it.
            if (pos_ >= text_.size()) return fail(opened, "a quoted field is not closed");
            const char c = text_[pos_++];
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    field += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\n') ++line_;
            field += c;
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r')
            return fail(line_, "text after a closing quote");
        return {};
    }

    Error fail(int line, std::string_view problem) const {
        return make_error(ErrorCode::Parse, std::string(source_) + ": line " + std::to_string(line) + ": " + std::string(problem));
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

bool needs_quotes(std::string_view cell) {
    // A leading byte order mark is quoted because Reader would strip it if the cell came first in
    // the text.
    return cell.find_first_of(",\"\r\n") != std::string_view::npos || cell.starts_with(kBom);
}

void append_cell(std::string& out, std::string_view cell, bool force_quotes) {
    if (!force_quotes && !needs_quotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        // Inner quotes are doubled, so say "hi" is written as "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_line(std::string& out, const std::vector<std::string>& cells) {
    // A lone empty cell would be an empty line, which the reader skips.
    const bool lone_empty = cells.size() == 1 && cells[0].empty();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        append_cell(out, cells[i], lone_empty);
    }
    out += '\n';
}

}  // namespace

// The header must not be null, because find() dereferences it.
CsvRow::CsvRow(std::shared_ptr<const std::vector<std::string>> header, std::vector<std::string> cells, int line)
    : header_(std::move(header)), cells_(std::move(cells)), line_(line) {}

const std::string* CsvRow::find(std::string_view column) const {
    // Bounded by both sizes, so a row built with fewer cells than the header gives nullptr for the
    // columns it lacks.
    for (std::size_t i = 0; i < header_->size() && i < cells_.size(); ++i)
        if ((*header_)[i] == column) return &cells_[i];
    return nullptr;
}

std::string_view CsvRow::get(std::string_view column, std::string_view fallback) const {
    const std::string* cell = find(column);
    // A cell that exists but is empty is returned as empty, not replaced by the fallback. The view
    // points into this row and must not outlive it.
    return cell ? std::string_view(*cell) : fallback;
}

int CsvTable::column(std::string_view name) const {
    auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

Result<CsvTable> parse_csv(std::string_view text, std::string_view source) {
    Reader reader(text, source);
    CsvTable table;
    std::shared_ptr<const std::vector<std::string>> header;
    // Text with no records, or only blank ones, gives an empty table and no error.
    while (!reader.done()) {
        auto rec = reader.next();
        if (!rec) return rec.error();
        if (rec->blank) continue;
        if (!header) {
            for (std::size_t i = 0; i < rec->fields.size(); ++i) {
                const std::string& name = rec->fields[i];
                // Looks only at the names before this one: in a,b,a the third is found at index 0.
                // Empty names may repeat.
                if (!name.empty() && std::find(rec->fields.begin(), rec->fields.begin() + static_cast<long>(i), name) !=
                                         rec->fields.begin() + static_cast<long>(i))
                    return make_error(ErrorCode::Parse, std::string(source) + ": line " + std::to_string(rec->line) +
                                                            ": the column '" + name + "' appears twice");
            }
            // The copy has to come first, because the next line moves the fields away.
            table.header = rec->fields;
            header = std::make_shared<const std::vector<std::string>>(std::move(rec->fields));
            continue;
        }
        if (rec->fields.size() != header->size())
            return make_error(ErrorCode::Parse, std::string(source) + ": line " + std::to_string(rec->line) + ": " +
                                                    std::to_string(rec->fields.size()) + " fields where the header has " +
                                                    std::to_string(header->size()));
        table.rows.emplace_back(header, std::move(rec->fields), rec->line);
    }
    return table;
}

Result<CsvTable> load_csv(const std::filesystem::path& file) {
    auto text = read_text(file);
    if (!text) return text.error();
    return parse_csv(*text, file.string());
}

std::string write_csv(const CsvTable& table) {
    std::string out;
    // Without this, an empty table would be written as a single line break.
    if (table.header.empty() && table.rows.empty()) return out;
    append_line(out, table.header);
    for (const auto& row : table.rows) append_line(out, row.cells());
    return out;
}

}  // namespace engine
