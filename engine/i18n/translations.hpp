#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/io/result.hpp"
#include "engine/util/string_map.hpp"

namespace engine {

struct CsvTable;

// The translation tables: texts by key and locale, looked up at display time.
//
// A table is a CSV file whose "keys" column (or, without one, its first column) holds the keys
// and whose other columns are named by locale ("en", "de", "pt_BR"). Empty cells count as
// missing. Later tables add to and replace what earlier ones gave.
class Translations {
public:
    Result<void> load_csv(const std::filesystem::path& file);
    Result<void> load_csv_text(std::string_view text, std::string_view source);
    void clear();

    // The text of a key in the current locale, trying "pt_BR", then "pt", then the fallback
    // locale; the key itself when no table has it.
    std::string tr(std::string_view key) const;
    bool has(std::string_view key) const;
    // tr, then format_text with the arguments.
    std::string tr_format(std::string_view key, const std::vector<FormatArg>& args) const;

    // "pt_BR" and "pt-BR" are the same locale. Emits locale_changed when the locale changes.
    void set_locale(std::string_view locale);
    const std::string& locale() const { return locale_; }
    void set_fallback_locale(std::string_view locale);
    const std::string& fallback_locale() const { return fallback_; }
    // The locales the loaded tables have columns for, in the order they were first seen.
    const std::vector<std::string>& available_locales() const { return locales_; }

    Signal<const std::string&> locale_changed;

private:
    Result<void> load_table(const CsvTable& table, std::string_view source);
    int locale_index(const std::string& locale);
    void resolve_chain();

    std::vector<std::string> locales_;
    // key -> text per locale index (shorter than locales_ when later columns are missing)
    StringMap<std::vector<std::string>> texts_;
    std::string locale_ = "en";
    std::string fallback_ = "en";
    std::vector<int> chain_;  // locale indexes to try, best first
};

// The game's one set of tables.
Translations& translations();
inline std::string tr(std::string_view key) { return translations().tr(key); }

}  // namespace engine
