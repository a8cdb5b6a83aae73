#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/core/files.hpp"
#include "game/core/save_exporter.hpp"
#include "game/core/save_settings.hpp"
#include "game/core/save_writer.hpp"

namespace game {

// The save store: the whole game state as one dictionary whose top-level sections belong to one
// owner each. It broadcasts the save and load protocol to the owners and reads and writes the
// save files (working save, backup, one file per slot, the hint file).
class Saves {
public:
    static constexpr std::string_view NAME = "s";
    static constexpr std::string_view SLOT_NAME = "s_%d";
    static constexpr std::string_view BACKUP = "save.back";
    static constexpr std::string_view HINT_FILE = "do_not_delete_files_in_this_folder_XD";
    static constexpr std::string_view BACK = "Back Path";
    static constexpr std::string_view NO_BACK = "no back up";
    static constexpr std::string_view BACKUP_FOLDER = "backup";  // developer copies live here

    explicit Saves(SaveSettings settings = {});
    // Writes what the background writer still holds before the store goes.
    ~Saves();
    Saves(const Saves&) = delete;
    Saves& operator=(const Saves&) = delete;

    // The protocol. Owners connect in start-up order and are called in that order.
    engine::Signal<> save_all_signal;    // "save_all": every owner writes its section now
    engine::Signal<> load_all_signal;    // "load_all": every owner reads its section now
    engine::Signal<> load_backup_signal; // "load_backup": a backup or held-back save was adopted
    engine::Signal<> reset_all;          // after delete_all
    engine::Signal<> old_save;           // a save being loaded is older than the one in memory
    engine::Signal<> old_version;        // a save written by an older build was loaded
    // A save could not be written: the translation key of the reason. Once per reason until a
    // save succeeds again, so the player is told, not nagged.
    engine::Signal<std::string> save_failed;

    // Sections. `l` gives a copy of the section, or `def` when it is absent or not a dictionary;
    // `section` gives the stored dictionary itself for in-place changes (made when missing).
    Json l(std::string_view key, const Json& def = Json::object()) const;
    Json& section(std::string_view key);
    void s(std::string_view key, Json dict, bool immediate_save = false);
    void clear(std::string_view key);
    bool has(std::string_view key) const;

    // Writing. Each returns false when a file could not be written (the old one stays whole).
    // These write before they return (after whatever the background writer still holds).
    [[nodiscard]] bool save_all();
    [[nodiscard]] bool save();
    [[nodiscard]] bool save_current();
    // Developer copies: `file` is a name inside the data folder's "backup" folder (or the backup
    // file itself); names that leave it are refused.
    [[nodiscard]] bool back_up(std::string_view file, std::string_view key = {});

    // The save of save_all made in the frame's time only: the owners write their sections and
    // the line is made now, and the files are written by the background writer. A failure is
    // told through save_failed by a later poll_writes (or any call that waits for the writer),
    // as a failure of save_all is. True: the save is made and queued.
    bool save_all_in_background();
    // Tells what the background writer has finished: called once a frame; costs nothing when it
    // has finished nothing.
    void poll_writes();
    // Waits until every queued file is written, then tells how it went. Everything that reads,
    // exports, moves or removes the save files waits here first, and so does quitting.
    void finish_writes();
    bool writing() const { return !under_way_.empty(); }

    // Reading.
    void load_all();
    void load_backup(std::string_view file = BACKUP, std::string_view key = {});
    void force_load();
    // Makes a slot the working save; the caller then reloads the loader scene. False when the
    // working files could not be written: the caller must then stay in the slot it is in.
    [[nodiscard]] bool load_slot(std::string_view file, int id);
    bool handle_save(const Json& save);

    // The import of an export text into slot `id`: on success the current slot is written first
    // when it is another slot (so nothing since the last save is lost), then the slot file, then
    // the slot is made the working save; the caller sets the hub's slot and reloads the loader
    // scene. When the current slot cannot be written nothing changes and the answer is
    // NoPermission.
    [[nodiscard]] SaveExporter::ImportResult import_into_slot(std::string_view text, int id);

    void save_settings(std::string_view key, const Json& value);
    void delete_all();
    std::string back_name() const;

    static std::string slot_name(int id);
    const SaveSettings& settings() const { return settings_; }
    const Json& data() const { return save_; }
    // The state of the slot file last read by load_slot (a damaged slot is moved aside first).
    const Json& held_back() const { return old_save_; }
    // What the last load had to choose or set aside, for the player (translated); empty when
    // every copy agreed. The HUD shows it once and takes it.
    std::string take_load_notice() { return std::exchange(load_notice_, std::string()); }
    const std::string& load_notice() const { return load_notice_; }
    // The reason of the last failed save, None once a save succeeded.
    Files::WriteProblem save_problem() const { return problem_; }

    int save_version = 0;
    int save_version_1 = 0;
    SaveExporter exporter;

private:
    // Where a developer copy named by the player lives; empty when the name is refused.
    std::filesystem::path backup_file(std::string_view file) const;
    bool write(std::string_view name, const Json& object);
    // Stamps the save and makes its line in line_ (its buffer kept from save to save).
    void make_line();
    // The hint file's line (an empty object), made once.
    const std::string& hint_line();
    // A new game's first save into a slot: keeps the whole or damaged file there aside first.
    bool keep_slot_file(const std::string& name);
    // Takes the writer's outcomes and tells each background save that has ended.
    void take_outcomes();
    // One file of a save: the first failure of a save keeps its reason for report_save.
    bool write_file(const std::filesystem::path& file, std::string_view line, std::string_view key);
    // After the files of one save: tells the player of a new reason, logs each reason once a
    // minute at most.
    bool report_save(bool ok);
    // Reads one copy for the load into `text`; a damaged copy (or one of another key) is moved
    // aside at once, before anything can be written over it. A copy whose text is `same_as` is
    // not parsed again: `same` is set and the value left empty.
    SaveFileRead read_copy(std::string_view name, std::string& text, const std::string* same_as, bool* same);
    // Writes the current slot's file; see from_file_.
    bool write_slot_line(const std::string& line);
    // When the working save and the backup give nothing: the newest whole slot file, with its
    // slot set, or an empty object.
    Json recover_from_slots();
    // Sets the author tag, version, write counters and locale before a write of the working file.
    void stamp();
    void load_end();
    bool adopt_backup(std::string_view file, std::string_view key, bool at_start);
    bool adopt_backup_read(Json backup, std::string_view file, bool at_start);

    SaveSettings settings_;
    // False while the save in memory is a new game that no file gave and none holds yet: such a
    // save must not silently replace a whole slot file, which may be the only copy of the
    // player's progress.
    bool from_file_ = true;
    Json save_ = Json::object();
    Json old_save_ = Json::object();
    std::string load_notice_;
    Files::WriteProblem problem_ = Files::WriteProblem::None;      // reported to the player
    Files::WriteProblem this_save_ = Files::WriteProblem::None;    // first failure of the save under way

    // A save whose files the background writer holds, until each has an outcome.
    struct Queued {
        std::uint64_t id = 0;
        int files = 0;     // files queued
        int ended = 0;     // outcomes so far
        int replaced = 0;  // of them, files a newer save took over before they were written
        bool ok = true;
        Files::WriteProblem problem = Files::WriteProblem::None;  // its first failure
    };
    std::unique_ptr<SaveWriter> writer_;
    std::vector<Queued> under_way_;
    std::vector<SaveWriteOutcome> outcomes_;  // kept to reuse its room
    std::string line_;                        // the line of the last save, its room reused
    std::string empty_line_;                  // the hint file's line
    std::uint64_t next_save_ = 1;
    // The slot whose file a new game's background save has already kept aside (see from_file_).
    int kept_slot_ = -1;
};

}  // namespace game
