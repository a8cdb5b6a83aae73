#include "engine/i18n/translations.hpp"

#include <algorithm>

#include "engine/io/csv.hpp"

namespace engine {

namespace {
std::string normalized(std::string_view locale) {
    std::string s(locale);
    std::replace(s.begin(), s.end(), '-', '_');
    return s;
}
}  // namespace

Result<void> Translations::load_csv(const std::filesystem::path& file) {
    auto table = engine::load_csv(file);
    if (!table) return table.error();
    return load_table(*table, file.string());
}

Result<void> Translations::load_csv_text(std::string_view text, std::string_view source) {
    auto table = parse_csv(text, source);
    if (!table) return table.error();
    return load_table(*table, source);
}

Result<void> Translations::load_table(const CsvTable& table_ref, std::string_view source) {
    const CsvTable* table = &table_ref;
    if (table->header.empty()) return make_error(ErrorCode::Parse, std::string(source) + ": no header line");
    int key_column = table->column("keys");
    if (key_column < 0) key_column = 0;

    // Column -> locale index; -1 for the key column and unnamed columns.
    std::vector<int> column_locale(table->header.size(), -1);
    for (std::size_t c = 0; c < table->header.size(); ++c) {
        if (static_cast<int>(c) == key_column || table->header[c].empty()) continue;
        column_locale[c] = locale_index(normalized(table->header[c]));
    }
    for (const auto& row : table->rows) {
        const std::string& key = row.cells()[static_cast<std::size_t>(key_column)];
        if (key.empty()) continue;
        auto& texts = texts_[key];
        for (std::size_t c = 0; c < row.cells().size(); ++c) {
            const int loc = column_locale[c];
            if (loc < 0 || row.cells()[c].empty()) continue;
            if (texts.size() <= static_cast<std::size_t>(loc)) texts.resize(static_cast<std::size_t>(loc) + 1);
            texts[static_cast<std::size_t>(loc)] = row.cells()[c];
        }
    }
    resolve_chain();
    return {};
}

void Translations::clear() {
    locales_.clear();
    texts_.clear();
    chain_.clear();
}

int Translations::locale_index(const std::string& locale) {
    auto it = std::find(locales_.begin(), locales_.end(), locale);
    if (it != locales_.end()) return static_cast<int>(it - locales_.begin());
    locales_.push_back(locale);
    return static_cast<int>(locales_.size()) - 1;
}

void Translations::resolve_chain() {
    chain_.clear();
    auto add = [&](std::string_view name) {
        auto it = std::find(locales_.begin(), locales_.end(), name);
        if (it == locales_.end()) return;
        const int idx = static_cast<int>(it - locales_.begin());
        if (std::find(chain_.begin(), chain_.end(), idx) == chain_.end()) chain_.push_back(idx);
    };
    add(locale_);
    if (auto cut = locale_.find('_'); cut != std::string::npos) add(std::string_view(locale_).substr(0, cut));
    add(fallback_);
    if (auto cut = fallback_.find('_'); cut != std::string::npos) add(std::string_view(fallback_).substr(0, cut));
}

std::string Translations::tr(std::string_view key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::string(key);
    for (int idx : chain_) {
        const auto i = static_cast<std::size_t>(idx);
        if (i < it->second.size() && !it->second[i].empty()) return it->second[i];
    }
    return std::string(key);
}

bool Translations::has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string Translations::tr_format(std::string_view key, const std::vector<FormatArg>& args) const {
    return format_text(tr(key), args);
}

void Translations::set_locale(std::string_view locale) {
    std::string next = normalized(locale);
    if (next == locale_) return;
    locale_ = std::move(next);
    resolve_chain();
    locale_changed.emit(locale_);
}

void Translations::set_fallback_locale(std::string_view locale) {
    fallback_ = normalized(locale);
    resolve_chain();
}

Translations& translations() {
    static Translations t;
    return t;
}

}  // namespace engine
