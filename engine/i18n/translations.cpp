/*
 * Keeps texts by key and locale, fills them from CSV tables and finds them through chain_, a short
 * list of locales to try. Loading ends in load_table, which checks a table, stores its cells and
 * rebuilds chain_. Lookups walk chain_ to the first non-empty text, and tr passes misses to
 * note_miss for the counters and the hook. Only the miss records sit behind miss_lock_, so loading
 * and locale changes must not overlap with lookups on another thread.
 */
#include "engine/i18n/translations.hpp"

#include <algorithm>

#include "engine/io/csv.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

namespace {
std::string normalized(std::string_view locale) {
    std::string s(locale);
    std::replace(s.begin(), s.end(), '-', '_');
    return s;
}

// Sorted so that a translation may name its places in another order; repeats stay in the list, so
// their number still has to agree.
std::vector<std::string> sorted_places(std::string_view text) {
    std::vector<std::string> places = text_places(text);
    std::sort(places.begin(), places.end());
    return places;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out.empty() ? std::string("none") : out;
}

std::string some_keys(const std::set<std::string, std::less<>>& keys) {
    constexpr std::size_t kShown = 8;
    std::string out;
    std::size_t n = 0;
    for (const std::string& k : keys) {
        if (n++ == kShown) {
            out += ", ...";
            break;
        }
        out += (out.empty() ? "" : ", ") + k;
    }
    return out;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

// A blank after a per-cent sign is read as text ("10% more"), not as the blank flag.
std::vector<std::string> text_places(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            std::size_t j = i + 1;
            if (j < text.size() && text[j] == '%') {
                i = j;
                continue;
            }
            while (j < text.size() && std::string_view("-+0").find(text[j]) != std::string_view::npos) ++j;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            if (j < text.size() && text[j] == '.') {
                ++j;
                while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            }
            // Without a known conversion letter i stays put and the scan goes on right after the
            // sign, so the "{name}" in "%5{name}" is still found.
            if (j < text.size() && std::string_view("sdif").find(text[j]) != std::string_view::npos) {
                out.emplace_back(text.substr(i, j - i + 1));
                i = j;
            }
        } else if (text[i] == '{') {
            std::size_t j = i + 1;
            while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'z') || text[j] == '_' || (text[j] >= '0' && text[j] <= '9'))) ++j;
            if (j > i + 1 && j < text.size() && text[j] == '}') {
                out.emplace_back(text.substr(i, j - i + 1));
                i = j;
            }
        }
    }
    return out;
}

Result<void> Translations::load_csv(const std::filesystem::path& file) {
    // Qualified because the member of the same name would hide the free function.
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
    // Locales are only registered once the table has passed its checks.
    std::vector<int> column_locale(table->header.size(), -1);
    // Zero only marks a locale column for the checks; the true index replaces it after them.
    for (std::size_t c = 0; c < table->header.size(); ++c)
        if (static_cast<int>(c) != key_column && !table->header[c].empty()) column_locale[c] = 0;
    // The locale whose text the others must keep the places of: English when the table has it.
    int reference = -1;
    // Takes the first locale column and lets an "en" column replace it: with keys, de, en, fr it
    // goes from 1 to 2 and stays there.
    for (std::size_t c = 0; c < table->header.size(); ++c)
        if (column_locale[c] >= 0 && (reference < 0 || normalized(table->header[c]) == "en")) reference = static_cast<int>(c);

    // Checked whole before anything is taken in: a refused table leaves the texts as they were.
    auto refuse = [&](const CsvRow& row, const std::string& why) {
        return make_error(ErrorCode::Parse, std::string(source) + ": line " + std::to_string(row.line()) + ": " + why);
    };
    // Made anew for each table, so a key from an earlier table may come again and replace its
    // texts.
    StringMap<int> lines;  // key -> line it was first given on
    for (const auto& row : table->rows) {
        const auto& cells = row.cells();
        const std::string& key = cells[static_cast<std::size_t>(key_column)];
        if (key.empty()) return refuse(row, "a row without a key");
        if (auto [it, fresh] = lines.emplace(key, row.line()); !fresh)
            return refuse(row, "the key " + key + " again (first on line " + std::to_string(it->second) + ")");
        if (reference < 0 || cells[static_cast<std::size_t>(reference)].empty()) continue;
        const std::vector<std::string> wanted = sorted_places(cells[static_cast<std::size_t>(reference)]);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (column_locale[c] < 0 || static_cast<int>(c) == reference || cells[c].empty()) continue;
            const std::vector<std::string> got = sorted_places(cells[c]);
            // Places compare as whole strings, so "%d" against "%02d" is refused too. For "{name}:
            // %d" in en and "%d" in de the lists are "%d {name}" and "%d", and the row is refused.
            if (got != wanted)
                return refuse(row, key + ": the " + table->header[c] + " text has the places " + joined(got) + ", the " +
                                       table->header[static_cast<std::size_t>(reference)] + " text " + joined(wanted));
        }
    }
    // Nothing is refused from here on, so the members may change now. Headers "pt-BR" and "pt_BR"
    // get the same index, and the later non-empty cell of a row wins.
    for (std::size_t c = 0; c < table->header.size(); ++c)
        if (column_locale[c] >= 0) column_locale[c] = locale_index(normalized(table->header[c]));
    for (const auto& row : table->rows) {
        const std::string& key = row.cells()[static_cast<std::size_t>(key_column)];
        // Creates the entry even when all the row's texts are empty, so such a key counts as
        // missed and not as absent.
        auto& texts = texts_[key];
        for (std::size_t c = 0; c < row.cells().size(); ++c) {
            const int loc = column_locale[c];
            // An empty cell leaves the text from an earlier table in place.
            if (loc < 0 || row.cells()[c].empty()) continue;
            // Grows only as far as this locale needs; lookups therefore check the size before they
            // index.
            if (texts.size() <= static_cast<std::size_t>(loc)) texts.resize(static_cast<std::size_t>(loc) + 1);
            texts[static_cast<std::size_t>(loc)] = row.cells()[c];
        }
    }
    resolve_chain();
    return {};
}

// chain_ holds indexes into locales_ and must go with it. The chosen, fallback and pinned locales
// stay, so the next table loaded builds the chain from them again.
void Translations::clear() {
    locales_.clear();
    texts_.clear();
    chain_.clear();
    reset_misses();
}

int Translations::locale_index(const std::string& locale) {
    auto it = std::find(locales_.begin(), locales_.end(), locale);
    if (it != locales_.end()) return static_cast<int>(it - locales_.begin());
    locales_.push_back(locale);
    return static_cast<int>(locales_.size()) - 1;
}

// Has to run after a change to locales_, locale_ or fallback_. With the locale "pt_BR", the
// fallback "en" and the table locales en, de, pt, the full name is not found, "pt" gives 2 and
// "en" gives 0, so chain_ is 2, 0.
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
    if (it == texts_.end()) {
        if (!key.empty()) note_miss(key, true);
        return std::string(key);
    }
    for (int idx : chain_) {
        const auto i = static_cast<std::size_t>(idx);
        if (i < it->second.size() && !it->second[i].empty()) {
            // Only the current locale's own text counts as found; its language and the fallback
            // are there so that the screen shows something readable meanwhile.
            if (locales_[i] != locale_) note_miss(key, false);
            return it->second[i];
        }
    }
    note_miss(key, false);
    return std::string(key);
}

void Translations::note_miss(std::string_view key, bool absent) const {
    // record_miss has let go of miss_lock_ when it returns, so the hook may read or reset the miss
    // counters without locking against itself.
    record_miss(key, absent);
    if (miss_hook_) miss_hook_(key, absent);
}

void Translations::record_miss(std::string_view key, bool absent) const {
    std::lock_guard lock(miss_lock_);
    if (absent) {
        ++absent_;
        absent_keys_.emplace(key);
    } else {
        ++missed_;
        missed_keys_.emplace(key);
    }
#ifndef NDEBUG
    // reset_misses does not empty logged_, and both kinds of miss share it: a key logged as absent
    // is not logged again when it is missed later.
    if (logged_.emplace(key).second)
        log_print("i18n", std::string(absent ? "no text for the key " : "no " + locale_ + " text for the key ") + std::string(key));
#endif
}

std::size_t Translations::missed_lookups() const {
    std::lock_guard lock(miss_lock_);
    return missed_;
}

std::size_t Translations::absent_lookups() const {
    std::lock_guard lock(miss_lock_);
    return absent_;
}

std::vector<std::string> Translations::missed_keys() const {
    std::lock_guard lock(miss_lock_);
    return {missed_keys_.begin(), missed_keys_.end()};
}

std::vector<std::string> Translations::absent_keys() const {
    std::lock_guard lock(miss_lock_);
    return {absent_keys_.begin(), absent_keys_.end()};
}

std::string Translations::miss_report() const {
    // Reads the members directly: calling missed_lookups() here would lock the same non-recursive
    // mutex twice.
    std::lock_guard lock(miss_lock_);
    if (missed_ == 0 && absent_ == 0) return "no missed keys";
    std::string out;
    if (missed_ > 0)
        out += counted(missed_, "lookup", "lookups") + " of " + counted(missed_keys_.size(), "key", "keys") + " without a text in " +
               locale_ + " (" + some_keys(missed_keys_) + ")";
    if (absent_ > 0)
        out += std::string(out.empty() ? "" : "; ") + counted(absent_, "lookup", "lookups") + " of " +
               counted(absent_keys_.size(), "key", "keys") + " with no row (" + some_keys(absent_keys_) + ")";
    return out;
}

void Translations::reset_misses() {
    std::lock_guard lock(miss_lock_);
    missed_ = absent_ = 0;
    missed_keys_.clear();
    absent_keys_.clear();
}

// Text not written like a key still gets its translation when a row has it, but by a walk of its
// own that notes no miss.
std::string Translations::tr_shown(std::string_view text) const {
    if (looks_like_key(text)) return tr(text);
    auto it = texts_.find(text);
    if (it == texts_.end()) return std::string(text);
    for (int idx : chain_) {
        const auto i = static_cast<std::size_t>(idx);
        if (i < it->second.size() && !it->second[i].empty()) return it->second[i];
    }
    return std::string(text);
}

bool looks_like_key(std::string_view text) {
    if (text.empty() || text[0] < 'A' || text[0] > 'Z') return false;
    bool underscore = false;
    for (char c : text) {
        if (c == '_') underscore = true;
        else if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) return false;
    }
    return underscore || text.size() >= 3;
}

// Asks for the row, not for a text: it is also true for a key whose cells are all empty, where tr
// returns the key.
bool Translations::has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string Translations::tr_format(std::string_view key, const std::vector<FormatArg>& args) const {
    return format_text(tr(key), args);
}

void Translations::set_locale(std::string_view locale) {
    std::string next = pinned_.empty() ? normalized(locale) : pinned_;
    if (next == locale_) return;
    locale_ = std::move(next);
    // Comes before the signal, so that a listener calling tr already gets the new locale's texts.
    resolve_chain();
    locale_changed.emit(locale_);
}

void Translations::pin_locale(std::string_view locale) {
    // The old pin has to go first, or set_locale would choose it: going from "de" to "fr" would
    // stay at "de". An empty locale ends with no pin and leaves the current locale as it is.
    pinned_.clear();
    if (!locale.empty()) set_locale(locale);
    pinned_ = normalized(locale);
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
