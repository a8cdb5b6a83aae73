/*
 * Reads and writes saves, the text log, data tables and translations, reporting failures through
 * log lines and return values. Names become paths in data_path, where an empty path means the name
 * was refused. Writes go from save through save_to and save_line_to down to write_line, which
 * chooses plain or encrypted output. Reads go from bytes, through decryption where needed, to
 * parse_content, whose state tells an absent save from an unreadable one. The log throttle is the
 * only state kept between calls.
 */
#include "game/core/errors.hpp"
#include "game/core/log.hpp"
#include "game/core/files.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "engine/i18n/translations.hpp"
#include "engine/io/crypto.hpp"
#include "engine/io/csv.hpp"
#include "engine/io/error_report.hpp"
#include "engine/io/file_lock.hpp"
#include "engine/io/files.hpp"
#include "engine/io/paths.hpp"
#include "engine/resources/resource_root.hpp"
#include "game/core/data_table.hpp"

namespace game::Files {
namespace {


void log_error(const engine::Error& e) { Errors::log_error_message(e.message); }

std::string first_line(std::string_view text) {
    auto end = text.find('\n');
    // Without a line break `end` is npos and substr takes the whole text. The carriage return of a
    // Windows line ending is dropped below.
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

SaveFileRead unreadable(std::string detail) {
    SaveFileRead out;
    out.state = SaveFileState::Unreadable;
    out.detail = std::move(detail);
    return out;
}

SaveFileRead parse_content(std::string_view text, std::string_view source) {
    SaveFileRead out;
    SaveParseError err;
    // Only the first line is parsed; text after the first line break has no effect on the result.
    auto parsed = parse_save_line(first_line(text), &err);
    if (!parsed) {
        out.state = SaveFileState::Unreadable;
        out.detail = std::string(source) + ": " + err.message;
    } else if (!parsed->is_object()) {
        // Only a dictionary is a save; a list, number or text in a save file is damage.
        out.state = SaveFileState::Unreadable;
        out.detail = std::string(source) + ": not a save (no JSON object)";
    } else if (parsed->empty()) {
        out.state = SaveFileState::Missing;  // an empty save is no save, as before
    } else {
        out.state = SaveFileState::Ok;
        out.value = std::move(*parsed);
    }
    return out;
}

}  // namespace

// The refusal is logged here, so callers only need to test for the empty path.
std::filesystem::path data_path(std::string_view name) {
    auto p = engine::user_path(engine::UserFolder::Data, name);
    if (!p) {
        log_error(p.error());
        return {};
    }
    return *p;
}

bool save_to(const std::filesystem::path& file, const Json& object, std::string_view key) {
    // The line break added here ends the line that first_line cuts out when the save is read back.
    return save_line_to(file, dump_save_line(object) + "\n", key);
}

// The error goes back to the caller unlogged; save_line_to is the variant that logs it.
engine::Result<void> write_line(const std::filesystem::path& file, std::string_view line, std::string_view key) {
    if (file.empty()) return engine::make_error(engine::ErrorCode::BadPath, "cannot write: no file name");
    return key.empty() ? engine::write_atomic(file, line) : engine::write_encrypted(file, line, key);
}

bool save_line_to(const std::filesystem::path& file, std::string_view line, std::string_view key) {
    // Nothing is logged at this point; for a path that came from data_path the refusal has already
    // been reported.
    if (file.empty()) return false;
    engine::Result<void> written = write_line(file, line, key);
    if (!written) {
        // The message itself is the throttle key, so two different failures do not silence each
        // other.
        if (log_allowed(written.error().message)) log_error(written.error());
        return false;
    }
    return true;
}

WriteProblem write_problem(const engine::Error& error) {
    // Sorts by the system's error number; any number not listed, zero included, becomes Other.
    // None is not returned from here.
    switch (error.system_error) {
        case EROFS:
        case EACCES:
        case EPERM: return WriteProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT: return WriteProblem::DiskFull;
        default: return WriteProblem::Other;
    }
}

namespace {

using ThrottleClock = std::chrono::steady_clock;

// The std::less<> comparison lets log_allowed search with a string_view without building a string
// first.
std::map<std::string, ThrottleClock::time_point, std::less<>>& log_throttle() {
    static std::map<std::string, ThrottleClock::time_point, std::less<>> last;
    return last;
}

}  // namespace

void reset_log_throttle() { log_throttle().clear(); }

bool log_allowed(std::string_view key) {
    auto& last = log_throttle();
    const ThrottleClock::time_point now = ThrottleClock::now();
    auto it = last.find(key);
    // A refused call leaves the stored time alone. If it were refreshed here, a failure repeating
    // every frame would be logged once and then stay silent for as long as it repeats.
    if (it != last.end() && now - it->second < std::chrono::minutes(1)) return false;
    // Bounded: keys are file names and causes, but a folder of many files must not grow it.
    if (last.size() > 256) last.clear();
    // Stored after the possible clearing above, so the key just allowed is still throttled on its
    // next call.
    last[std::string(key)] = now;
    return true;
}

bool save(std::string_view name, const Json& object, std::string_view key) {
    return save_to(data_path(name), object, key);
}

namespace {

// The text of a save file's bytes: Ok with `text` set, or the reason there is none.
SaveFileRead text_of(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view source, std::string& text) {
    SaveFileRead out;
    out.state = SaveFileState::Ok;
    if (engine::looks_encrypted(bytes)) {
        if (key.empty()) return unreadable(std::string(source) + ": encrypted, and no key was given");
        auto plain = engine::decrypt(bytes, key, source);
        // Kept apart from other decryption errors because other_key tells the caller that the file
        // belongs to another key and is not damaged.
        if (!plain && plain.code() == engine::ErrorCode::WrongPassword) {
            out = unreadable(std::string(source) +
                             ": wrong password: written with another save key (by a build with another key "
                             "setting); this build cannot read it");
            out.other_key = true;
            return out;
        }
        if (!plain) return unreadable(plain.error().message);
        // Copies the bytes out, since `plain` is gone once this function returns.
        text.assign(reinterpret_cast<const char*>(plain->data()), plain->size());
        return out;
    }
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return out;
}

}  // namespace

SaveFileRead read_save_text(std::string_view name, std::string_view key, std::string& text) {
    const std::filesystem::path file = data_path(name);
    // A default SaveFileRead has the state Missing, so a refused name reads as no save, just like
    // the NotFound case below. Other read errors become Unreadable.
    if (file.empty()) return {};
    auto bytes = engine::read_bytes(file);
    if (!bytes) {
        if (bytes.code() == engine::ErrorCode::NotFound) return {};
        return unreadable(bytes.error().message);
    }
    return text_of(*bytes, key, file.string(), text);
}

SaveFileRead parse_save_text(std::string_view text, std::string_view source) { return parse_content(text, source); }

SaveFileRead read_save_bytes(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view source) {
    if (engine::looks_encrypted(bytes)) {
        if (key.empty()) return unreadable(std::string(source) + ": encrypted, and no key was given");
        // A wrong key or a damaged file keeps its own cause: read as plain text it would only
        // be "not JSON".
        auto plain = engine::decrypt(bytes, key, source);
        // This test must come before the general one below, which would report the failure without
        // setting other_key.
        if (!plain && plain.code() == engine::ErrorCode::WrongPassword) {
            SaveFileRead out = unreadable(std::string(source) +
                                          ": wrong password: written with another save key (by a build with another key "
                                          "setting); this build cannot read it");
            out.other_key = true;
            return out;
        }
        if (!plain) return unreadable(plain.error().message);
        // The view borrows from `plain`, which lives until parse_content has returned its own copy
        // of the values.
        return parse_content(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()), source);
    }
    // Not encrypted: a plain developer copy, read with or without the key.
    return parse_content(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}

SaveFileRead read_save_from(const std::filesystem::path& file, std::string_view key) {
    if (file.empty()) return {};
    auto bytes = engine::read_bytes(file);
    if (!bytes) {
        // Only a file that is not there counts as Missing. If other errors did too, a save that
        // exists but cannot be read would look like a fresh start.
        if (bytes.code() == engine::ErrorCode::NotFound) return {};
        return unreadable(bytes.error().message);
    }
    return read_save_bytes(*bytes, key, file.string());
}

SaveFileRead read_save(std::string_view name, std::string_view key) { return read_save_from(data_path(name), key); }

Json load_save(std::string_view name, const Json& empty, std::string_view key) {
    SaveFileRead r = read_save(name, key);
    // Unreadable gives `empty` just as Missing does, so a caller that must tell damage from
    // absence uses read_save instead.
    return r.state == SaveFileState::Ok ? std::move(r.value) : empty;
}

std::string move_aside(std::string_view name, std::string_view why) {
    auto from = data_path(name);
    // With nothing to move, the result is the same empty string as after a failed rename, but
    // without a log line.
    if (from.empty() || !engine::file_exists(from)) return {};
    const std::string stem = std::string(name) + "." + std::string(why) + "-" +
                             std::to_string(static_cast<long long>(std::time(nullptr)));
    // A rename replaces its target: a second copy moved aside in the same second takes a number.
    std::string aside = stem;
    // Counts up from 2 until a free name is found: "s.corrupt-1000" is followed by
    // "s.corrupt-1000-2", then "s.corrupt-1000-3".
    for (int n = 2; engine::file_exists(data_path(aside)); ++n) aside = stem + "-" + std::to_string(n);
    std::error_code ec;
    // The error_code form reports a failed rename through `ec` instead of throwing; the original
    // then keeps its name.
    std::filesystem::rename(from, data_path(aside), ec);
    if (ec) {
        Errors::log_error_message("cannot move file " + from.string() + " aside: " + ec.message());
        return {};
    }
    log::warning("moved file " + std::string(name) + " to " + aside);
    return aside;
}

std::unique_ptr<engine::FileLock> lock_data_folder(std::string& refusal) {
    auto folder = engine::user_folder(engine::UserFolder::Data);
    if (!folder) {
        refusal = folder.error().message;
        return nullptr;
    }
    engine::FileLock::Attempt attempt = engine::FileLock::take(*folder / std::string(LOCK));
    // Ownership of the lock passes to the caller, who has to keep the pointer for as long as the
    // folder is in use.
    if (attempt.lock) return std::move(attempt.lock);
    if (attempt.busy) {
        refusal = "another copy of the game is already running on the data folder " + folder->string();
        // The process is named only when its number is known, that is, above zero.
        if (attempt.holder > 0) refusal += " (process " + std::to_string(attempt.holder) + ")";
        refusal += "; close it first. Nothing was changed.";
    } else {
        refusal = attempt.error;
    }
    return nullptr;
}

void remove_leftovers() {
    auto folder = engine::user_folder(engine::UserFolder::Data);
    // Cleaning up is optional work, so a folder that cannot be found or listed ends it quietly.
    if (!folder) return;
    auto names = engine::list_folder(*folder);
    if (!names) return;
    for (const std::string& name : *names) {
        // Only what a writer that is gone left: a temporary file of a game still running on
        // this folder (refused by the lock, but a tool may write here too) is its own business.
        if (!engine::is_stale_temporary(name) && name != "temp") continue;
        auto removed = engine::remove_file(*folder / name);
        // A file that cannot be removed is logged and the loop goes on with the next.
        if (!removed) log_error(removed.error());
        else log::print("removed leftover " + name);
    }
}

Json special_check(std::string_view value) { return game::special_check(value); }

Json load_csv(std::string_view type, const std::vector<std::string>& split) {
    std::string rel(CSV_PATH);
    // Puts `type` in place of the two characters "%s", so "a" gives "csv/skills/a-Table 1.csv".
    // CSV_PATH must contain "%s"; otherwise find returns npos and replace throws.
    rel.replace(rel.find("%s"), 2, type);
    auto table = engine::load_csv(engine::resource_path(rel));
    if (!table) {
        log_error(table.error());
        // A table that cannot be read gives an empty object, the same kind of value as a table
        // without enabled rows.
        return Json::object();
    }
    std::vector<TextRow> rows;
    rows.reserve(table->rows.size());
    for (const auto& r : table->rows) {
        TextRow row;
        // Names and cells are paired by position, so a row needs at least as many cells as the
        // header has names.
        for (std::size_t i = 0; i < r.header().size(); ++i) row.emplace_back(r.header()[i], r.cells()[i]);
        rows.push_back(std::move(row));
    }
    std::vector<int> skipped;
    Json out = build_table(rows, split, &skipped);
    // build_table only collects the numbers; they are logged here, where the file's name is known.
    for (int n : skipped) Errors::log_error_message(rel + ": data row " + std::to_string(n) + " has no key");
    return out;
}

int load_translations(engine::Translations& into) {
    const std::filesystem::path folder = engine::resource_path(TRANSLATIONS);
    auto names = engine::list_folder(folder);
    if (!names) {
        log_error(names.error());
        // Zero stands both for a folder that cannot be listed and for one where no table loaded;
        // only the log tells them apart.
        return 0;
    }
    // The folder's names come sorted: later tables replace what earlier ones gave, so the order
    // must not depend on the file system.
    std::vector<std::string> tables;
    // The length test leaves out a file named just ".csv", which has no name before its ending.
    for (const std::string& name : *names)
        if (name.size() > 4 && name.ends_with(".csv")) tables.push_back(name);
    int read = 0;
    for (const std::string& name : tables) {
        if (auto loaded = into.load_csv(folder / name); loaded) ++read;
        else log_error(loaded.error());
    }
    return read;
}

// Writes to the path as given, without data_path, so the target may lie outside the user data
// folder.
bool save_string(const std::filesystem::path& file, std::string_view text) {
    auto written = engine::write_atomic(file, text);
    if (!written) {
        log::print("cannot export " + std::to_string(static_cast<int>(written.code())) + " " + written.error().message);
        return false;
    }
    return true;
}

void remove(std::string_view name) {
    // Logged before the name is resolved, so the attempt shows up even when the name is refused or
    // the file does not exist.
    log::print("delete file " + std::string(name));
    auto path = data_path(name);
    if (path.empty()) return;
    auto removed = engine::remove_file(path);
    if (!removed) log_error(removed.error());
}

void write_log(std::string_view message) {
    auto path = data_path(LOG);
    if (path.empty()) return;
    // Replaces the whole file, so the log holds the last message written and not a growing list.
    auto written = engine::write_atomic(path, message);
    if (!written) log_error(written.error());
}

std::string read_log() {
    auto path = data_path(LOG);
    // The existence test keeps a missing log from being reported as an error; it simply reads as
    // empty text.
    if (path.empty() || !engine::file_exists(path)) return {};
    auto text = engine::read_text(path);
    if (!text) {
        log_error(text.error());
        return {};
    }
    return *text;
}

void remove_log() { remove(LOG); }

std::string copy_file_encrypted(std::string_view source, std::string_view destination, std::string_view key) {
    auto from = data_path(source);
    auto to = data_path(destination);
    log::print("copy " + from.string() + " to " + to.string());
    // The content is decrypted and encrypted again with the same key, not copied byte by byte, so
    // a source that this key cannot open is not copied.
    auto text = key.empty() ? engine::read_text(from) : engine::read_encrypted_text(from, key);
    if (!text) {
        log::warning("Failed to copy the file, cannot read " + std::to_string(static_cast<int>(text.code())));
        return {};
    }
    auto written = key.empty() ? engine::write_atomic(to, *text) : engine::write_encrypted(to, *text, key);
    if (!written) {
        log::warning("Failed to copy the file, cannot write " + std::to_string(static_cast<int>(written.code())));
        return {};
    }
    std::error_code ec;
    // The error_code form does not throw; if the full path cannot be worked out, the result is
    // empty although the copy was written.
    return std::filesystem::absolute(to, ec).string();
}

}  // namespace game::Files
