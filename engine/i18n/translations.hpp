#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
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
//
// A table is refused whole, naming its file and line, when a row has no key, when a key comes
// twice in it, or when a locale's text leaves out (or adds) a place the English text has
// ("%s", "%d", "{name}"): such a row would show a raw key or a broken line.
//
// Every lookup that finds no text in the current locale is counted and its key remembered, so a
// test or a headless run can tell whether a screen showed a raw key or fell back to English.
// Keys with no row at all are counted apart. Debug builds log each missed key once.
class Translations {
public:
    Result<void> load_csv(const std::filesystem::path& file);
    Result<void> load_csv_text(std::string_view text, std::string_view source);
    void clear();

    // The text of a key in the current locale, trying "pt_BR", then "pt", then the fallback
    // locale; the key itself when no table has it.
    std::string tr(std::string_view key) const;
    // What a control shows for its own text: the text's translation when it is a key, else the
    // text itself. Controls hand every text they show through here, finished texts ("Menu",
    // "12", a translated line) too, so only a text written like a key ("START", "GAME_HINT_1")
    // counts as a miss when it has no text.
    std::string tr_shown(std::string_view text) const;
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

    // Keeps the locale for the rest of the program, whatever set_locale is asked later (a locale
    // chosen on the command line wins over the one in the save). An empty locale unpins.
    void pin_locale(std::string_view locale);
    const std::string& pinned_locale() const { return pinned_; }

    // Lookups since the last reset_misses() of keys that have a row but no text in the current
    // locale (they showed another locale's text, or the key itself), and of keys with no row at
    // all (they showed the key itself).
    std::size_t missed_lookups() const;
    std::size_t absent_lookups() const;
    // The keys behind those lookups, sorted.
    std::vector<std::string> missed_keys() const;
    std::vector<std::string> absent_keys() const;
    // "3 lookups of 2 keys without a text in zh (A, B); 1 lookup of 1 key with no row (C)", or
    // "no missed keys".
    std::string miss_report() const;
    void reset_misses();
    // Called with each missed key as it is missed (absent: it has no row at all); tests fail
    // there, naming the key while the screen that asked for it is still on the stack. Empty: none.
    using MissHook = std::function<void(std::string_view key, bool absent)>;
    void set_miss_hook(MissHook hook) { miss_hook_ = std::move(hook); }

    Signal<const std::string&> locale_changed;

private:
    Result<void> load_table(const CsvTable& table, std::string_view source);
    int locale_index(const std::string& locale);
    void resolve_chain();
    void note_miss(std::string_view key, bool absent) const;
    void record_miss(std::string_view key, bool absent) const;

    std::vector<std::string> locales_;
    // key -> text per locale index (shorter than locales_ when later columns are missing)
    StringMap<std::vector<std::string>> texts_;
    std::string locale_ = "en";
    std::string fallback_ = "en";
    std::vector<int> chain_;  // locale indexes to try, best first
    std::string pinned_;

    // tr() is const and may be asked from a loading thread: the miss records have their own lock.
    mutable std::mutex miss_lock_;
    mutable std::size_t missed_ = 0;
    mutable std::size_t absent_ = 0;
    mutable std::set<std::string, std::less<>> missed_keys_;
    mutable std::set<std::string, std::less<>> absent_keys_;
    mutable std::set<std::string, std::less<>> logged_;  // debug builds log a key once a program
    MissHook miss_hook_;
};

// Whether a text is written like a translation key: capitals, digits and underscores, beginning
// with a capital, and either three characters long at least or with an underscore ("OK" and "HP"
// read as words).
bool looks_like_key(std::string_view text);

// The places a text leaves for the code to fill, in the order they come: printf directives
// ("%s", "%02d", "%.1f") and named places ("{name}"); "%%" is no place.
std::vector<std::string> text_places(std::string_view text);

// The game's one set of tables.
Translations& translations();
inline std::string tr(std::string_view key) { return translations().tr(key); }

}  // namespace engine
