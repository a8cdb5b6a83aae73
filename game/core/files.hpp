#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.hpp"
#include "game/core/save_json.hpp"

namespace engine {
class FileLock;
class Translations;
}

namespace game {

// How reading a save file went. Missing and Unreadable are kept apart so that a damaged file is
// never mistaken for "no save yet" and overwritten.
enum class SaveFileState { Ok, Missing, Unreadable };

struct SaveFileRead {
    SaveFileState state = SaveFileState::Missing;
    Json value;          // the save (a non-empty JSON object) when Ok
    std::string detail;  // why it was unreadable
    // Unreadable because it was written with another save key (a build with another key
    // setting): a whole file this build cannot open, not damage.
    bool other_key = false;
};


// The file functions everything persistent goes through. Names without a folder are files in the
// user data folder ("s", "s_0", "save.back"); they may not leave it.
namespace Files {

inline constexpr std::string_view CSV_PATH = "csv/skills/%s-Table 1.csv";  // under the resource root
inline constexpr std::string_view LOG = "log";

// Why a write failed, as far as the player can act on it.
enum class WriteProblem { None, ReadOnly, DiskFull, Other };
WriteProblem write_problem(const engine::Error& error);

// The full path of a name in the user data folder; empty when the name would leave it.
std::filesystem::path data_path(std::string_view name);

// Writes `object` as one line of JSON plus a line break, encrypted with `key` (plain when the key
// is empty), through a temporary file that then replaces the old one. On any failure the old
// file is left whole, no temporary file is left behind, the error is logged and false returned.
[[nodiscard]] bool save(std::string_view name, const Json& object, std::string_view key = {});
[[nodiscard]] bool save_to(const std::filesystem::path& file, const Json& object, std::string_view key = {});
// The same with the line already made (dump_save_line plus the line break), for writing one
// save to several files.
[[nodiscard]] bool save_line_to(const std::filesystem::path& file, std::string_view line, std::string_view key = {});
// The same without the log line: the caller reports the failure.
engine::Result<void> write_line(const std::filesystem::path& file, std::string_view line, std::string_view key = {});

// True when a line under `key` may be logged now: each key once a minute at most, so a failure
// that repeats every frame (a full disk) does not flood the log.
bool log_allowed(std::string_view key);
// Forgets every key's last line, so the next line under any key is logged. For tests: the
// throttle is shared by the whole program, and one test's lines must not quiet the next's.
void reset_log_throttle();

// Reads a save file's first line. With a key, a file that is encrypted is opened with it (a wrong
// key or a damaged file is unreadable, and says which); a file that is not encrypted is read as
// plain text, so plain developer copies load with or without the key. Only a non-empty JSON
// object counts as content. A file that is not a regular file or is larger than the read limit
// is unreadable.
SaveFileRead read_save(std::string_view name, std::string_view key = {});
SaveFileRead read_save_from(const std::filesystem::path& file, std::string_view key = {});
// The same for bytes already in memory (an imported text); `source` names them in messages.
SaveFileRead read_save_bytes(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view source);
// read_save in its two steps, for a caller that may skip the second: the file's text (Ok with
// `text` set and no value, or why there is none), then its parse. The source names the file in
// messages.
SaveFileRead read_save_text(std::string_view name, std::string_view key, std::string& text);
SaveFileRead parse_save_text(std::string_view text, std::string_view source);
// The content, or `empty` when the file is missing or holds no save.
Json load_save(std::string_view name, const Json& empty = Json::array(), std::string_view key = {});

// Moves a file aside before it would be overwritten ("s" -> "s.corrupt-<unix time>" for a
// damaged one), so it can still be rescued by hand. Two moves within one second get distinct
// names. Returns the new name or "".
std::string move_aside(std::string_view name, std::string_view why = "corrupt");

// Removes what a write cut short by a crash left in the data folder: the temporary files of
// writers that are gone (this process's own included), and the scratch file of older imports.
void remove_leftovers();

// One game per data folder: the lock taken before anything there is read or written, held
// until the program ends. Null when the folder is in use (or cannot be locked), with the reason
// for the player in `refusal`.
inline constexpr std::string_view LOCK = "game.lock";
std::unique_ptr<engine::FileLock> lock_data_folder(std::string& refusal);

// Data tables: see data_table.hpp for the typing rules.
Json load_csv(std::string_view type, const std::vector<std::string>& split = {});
Json special_check(std::string_view value);

// The translation tables: every ".csv" of this folder under the resource root, in name order.
inline constexpr std::string_view TRANSLATIONS = "translations";
// Loads them all into `into`; a table that does not read is logged and left out. Returns the
// number of tables read.
int load_translations(engine::Translations& into);

// Plain text files at a full path (the export text): replaces the content, no line break added.
[[nodiscard]] bool save_string(const std::filesystem::path& file, std::string_view text);
// Removes a file in the user data folder; a missing file is no error.
void remove(std::string_view name);

// The one-file text log in the user data folder.
void write_log(std::string_view message);
std::string read_log();
void remove_log();

// Copies an encrypted file to another name with the same key; returns the destination's full
// path, or "" after a warning.
[[nodiscard]] std::string copy_file_encrypted(std::string_view source, std::string_view destination, std::string_view key = {});

}  // namespace Files
}  // namespace game
