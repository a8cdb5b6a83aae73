#include "game/core/errors.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"

#include <build_info.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/io/files.hpp"
#include "engine/io/paths.hpp"
#include "engine/i18n/translations.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/times.hpp"
#include "game/services.hpp"

namespace game {
namespace {


int int_of(const Json& save, std::string_view key, int fallback) {
    auto it = save.find(key);
    if (it == save.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    if (!std::isfinite(v)) return fallback;
    // Stored numbers come back as reals of any size; keep the cast defined.
    return static_cast<int>(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int hub_slot() { return has_services() ? svc().global.save_slot : 0; }

// A text for the player: the translation when the tables have it, else the English form.
std::string player_text(std::string_view key, const std::vector<engine::FormatArg>& args, std::string english) {
    if (engine::translations().has(key)) return engine::translations().tr_format(key, args);
    return english;
}

}  // namespace

Saves::Saves(SaveSettings settings)
    : exporter(settings), settings_(std::move(settings)), writer_(std::make_unique<SaveWriter>()) {}

// The writer's own destructor writes what it holds; the outcomes are no one's to hear any more.
Saves::~Saves() = default;

std::string Saves::slot_name(int id) { return "s_" + std::to_string(id); }

Json Saves::l(std::string_view key, const Json& def) const {
    auto it = save_.find(key);
    if (it == save_.end() || !it->is_object()) return def;
    return *it;
}

Json& Saves::section(std::string_view key) {
    Json& v = save_[std::string(key)];
    if (!v.is_object()) v = Json::object();
    return v;
}

void Saves::s(std::string_view key, Json dict, bool immediate_save) {
    save_[std::string(key)] = std::move(dict);
    // A failed write has named its file; the section stays in memory for the next save.
    if (immediate_save && !save()) log::error("section '" + std::string(key) + "' is not saved yet");
}

void Saves::clear(std::string_view key) { save_.erase(std::string(key)); }

bool Saves::has(std::string_view key) const { return save_.contains(key); }

bool Saves::write(std::string_view name, const Json& object) {
    return Files::save(name, object, settings_.save_key);
}

void Saves::make_line() {
    stamp();
    line_.clear();
    append_save_line(save_, line_);
    line_ += '\n';
}

const std::string& Saves::hint_line() {
    if (empty_line_.empty()) empty_line_ = dump_save_line(Json::object()) + "\n";
    return empty_line_;
}

bool Saves::save_all() {
    finish_writes();  // an older save still queued must not land after this one
    save_all_signal.emit();
    make_line();
    // One serialisation for the three copies. Every file is attempted even when one fails, and
    // the result says whether all were written.
    this_save_ = Files::WriteProblem::None;
    bool ok = write_file(Files::data_path(NAME), line_, settings_.save_key);
    ok = write_file(Files::data_path(BACKUP), line_, settings_.save_key) && ok;
    ok = write_slot_line(line_) && ok;
    ok = write_file(Files::data_path(HINT_FILE), hint_line(), {}) && ok;
    if (ok) from_file_ = true;
    return report_save(ok);
}

bool Saves::save_all_in_background() {
    // A new game's first save looks at the slot file before writing over it: that look must see
    // the file as the earlier saves left it. Once it has looked (and kept what was there), the
    // slot file is the new game's own: later saves neither look again nor wait.
    const std::string slot = slot_name(hub_slot());
    const bool look = !from_file_ && kept_slot_ != hub_slot();
    if (look) finish_writes();
    save_all_signal.emit();
    make_line();
    Queued q;
    q.id = next_save_++;
    const std::string_view files[] = {NAME, BACKUP, slot, HINT_FILE};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        if (i == 2 && look && !from_file_) {
            if (!keep_slot_file(slot)) {
                q.ok = false;  // the file there could not be kept: it is not written over
                continue;
            }
            kept_slot_ = hub_slot();
        }
        writer_->queue(q.id, files[i], i == 3 ? std::string_view(hint_line()) : std::string_view(line_),
                       i == 3 ? std::string_view() : std::string_view(settings_.save_key));
        ++q.files;
    }
    under_way_.push_back(q);
    return true;
}

void Saves::poll_writes() {
    if (writer_->has_outcomes()) take_outcomes();
}

void Saves::finish_writes() {
    if (under_way_.empty()) return;
    writer_->wait();
    take_outcomes();
}

void Saves::take_outcomes() {
    outcomes_.clear();
    writer_->take(outcomes_);
    for (SaveWriteOutcome& o : outcomes_) {
        auto q = std::find_if(under_way_.begin(), under_way_.end(), [&](const Queued& u) { return u.id == o.save; });
        if (q == under_way_.end()) continue;
        ++q->ended;
        if (o.replaced) {
            ++q->replaced;
        } else if (o.error) {
            q->ok = false;
            if (q->problem == Files::WriteProblem::None) q->problem = Files::write_problem(*o.error);
            // A failing folder fails every save: its line once a minute is enough.
            if (Files::log_allowed(o.error->message)) Errors::log_error_message(o.error->message);
        }
    }
    outcomes_.clear();
    // Saves end in the order they were queued: each is told once all its files have an outcome.
    while (!under_way_.empty() && under_way_.front().ended >= under_way_.front().files) {
        const Queued q = under_way_.front();
        under_way_.erase(under_way_.begin());
        // A save whose every file a newer one took over wrote nothing, so it has nothing to tell.
        if (q.replaced == q.files && q.ok) continue;
        if (q.ok) from_file_ = true;
        this_save_ = q.problem;
        (void)report_save(q.ok);
    }
}

bool Saves::write_file(const std::filesystem::path& file, std::string_view line, std::string_view key) {
    if (file.empty()) {  // the data folder is unusable, and finding that out has said why
        if (this_save_ == Files::WriteProblem::None) this_save_ = Files::WriteProblem::Other;
        return false;
    }
    engine::Result<void> written = Files::write_line(file, line, key);
    if (written) return true;
    const engine::Error& e = written.error();
    if (this_save_ == Files::WriteProblem::None) this_save_ = Files::write_problem(e);
    // A failing folder fails every save: its line once a minute is enough.
    if (Files::log_allowed(e.message)) Errors::log_error_message(e.message);
    return false;
}

bool Saves::report_save(bool ok) {
    if (ok) {
        if (problem_ != Files::WriteProblem::None) log::print("saving works again");
        problem_ = Files::WriteProblem::None;
        return true;
    }
    const Files::WriteProblem cause = this_save_ == Files::WriteProblem::None ? Files::WriteProblem::Other : this_save_;
    const char* key = cause == Files::WriteProblem::ReadOnly   ? "SAVE_FAILED_READ_ONLY"
                      : cause == Files::WriteProblem::DiskFull ? "SAVE_FAILED_DISK_FULL"
                                                               : "SAVE_FAILED";
    if (Files::log_allowed(std::string("save failed ") + key))
        log::error(std::string("save failed: not every save file could be written (") +
                   (cause == Files::WriteProblem::ReadOnly   ? "the folder is read-only"
                    : cause == Files::WriteProblem::DiskFull ? "the disk is full"
                                                             : "see the line before") +
                   ")");
    if (cause != problem_) {
        problem_ = cause;
        save_failed.emit(key);
    }
    return false;
}

bool Saves::keep_slot_file(const std::string& name) {
    // A new game over a slot file: keep what is there beside it, whole or not, since it may be
    // the only copy of the player's progress.
    SaveFileRead there = Files::read_save(name, settings_.save_key);
    if (there.state == SaveFileState::Ok) {
        log::warning("a new game is saved in slot " + std::to_string(hub_slot()) + ", which held a save");
        if (Files::move_aside(name, "kept").empty()) return false;
    } else if (there.state == SaveFileState::Unreadable) {
        log::warning("a new game is saved in slot " + std::to_string(hub_slot()) + ", whose file does not read: " +
                     there.detail);
        if (Files::move_aside(name, there.other_key ? "other-key" : "corrupt").empty()) return false;
    }
    return true;
}

bool Saves::write_slot_line(const std::string& line) {
    const std::string name = slot_name(hub_slot());
    if (!from_file_ && !keep_slot_file(name)) return false;
    return write_file(Files::data_path(name), line, settings_.save_key);
}

bool Saves::save() {
    finish_writes();
    make_line();
    this_save_ = Files::WriteProblem::None;
    return report_save(write_file(Files::data_path(NAME), line_, settings_.save_key));
}

void Saves::stamp() {
    save_[std::string(C::AUTHOR)] = settings_.author;
    save_["version"] = build_info::kVersionCode;
    const int old = int_of(save_, "save_version", 0);
    // The counter wraps past the largest integer; the high counter records each wrap.
    long long bumped = static_cast<long long>(old) + 1;
    int next = bumped > std::numeric_limits<int>::max() ? std::numeric_limits<int>::min() : static_cast<int>(bumped);
    if (next < 0) next = 0;
    save_["save_version"] = next;
    save_version = next;
    int high = int_of(save_, "save_version_1", 0);
    if (old > next && high < std::numeric_limits<int>::max()) ++high;  // a save may claim anything
    save_["save_version_1"] = high;
    save_["locale"] = has_services() ? svc().global.locale : std::string();
}

bool Saves::save_current() {
    finish_writes();
    this_save_ = Files::WriteProblem::None;
    return report_save(write_slot_line(dump_save_line(save_) + "\n"));
}

std::filesystem::path Saves::backup_file(std::string_view file) const {
    if (file == BACKUP) return Files::data_path(BACKUP);
    std::string_view name = file;
    if (!engine::is_contained_name(name)) return {};
    auto folder = engine::make_user_dirs(engine::UserFolder::Data, BACKUP_FOLDER);
    if (!folder) return {};
    return *folder / std::string(name);
}

bool Saves::back_up(std::string_view file, std::string_view key) {
    auto path = backup_file(file);
    if (path.empty()) {
        log::print("refused backup name: " + std::string(file));
        return false;
    }
    finish_writes();  // the backup file may be one the writer holds
    // Only the name is kept: a full path would travel in slot files and exports.
    if (file != BACKUP) save_[std::string(BACK)] = std::string(file);
    return Files::save_to(path, save_, key);
}

bool Saves::handle_save(const Json& save) {
    const int version = int_of(save, "version", build_info::kVersionCode);
    const int sv = int_of(save, "save_version", 0);
    const int sv1 = int_of(save, "save_version_1", 0);
    log::print("version: " + std::to_string(version) + " save_version: " + std::to_string(sv1) + " " +
          std::to_string(sv));
    if (version < build_info::kVersionCode) old_version.emit();
    if (sv1 < save_version_1 || (sv1 == save_version_1 && sv < save_version)) {
        old_save_ = save;
        old_save.emit();
        return false;
    }
    return true;
}

void Saves::load_end() {
    load_all_signal.emit();
    save_version = int_of(save_, "save_version", 0);
    save_version_1 = int_of(save_, "save_version_1", 0);
    if (has_services()) {
        auto it = save_.find("locale");
        svc().global.locale = it != save_.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
}

SaveFileRead Saves::read_copy(std::string_view name, std::string& text, const std::string* same_as, bool* same) {
    SaveFileRead read = Files::read_save_text(name, settings_.save_key, text);
    // The copies of one save are the same text: it is parsed once.
    if (read.state == SaveFileState::Ok && same_as && text == *same_as) {
        *same = true;
        return read;
    }
    if (read.state == SaveFileState::Ok) read = Files::parse_save_text(text, Files::data_path(name).string());
    if (read.state == SaveFileState::Unreadable) {
        const std::string what = name == NAME ? "save" : name == BACKUP ? "backup" : "slot copy";
        log::warning("unreadable " + what + ": " + read.detail);
        const std::string aside = Files::move_aside(name, read.other_key ? "other-key" : "corrupt");
        // Not damage: the player may have changed builds, and should hear why the save is gone.
        if (read.other_key) {
            if (!load_notice_.empty()) load_notice_ += "\n";
            load_notice_ += player_text("SAVE_OTHER_KEY", {aside}, "A save of another save key was set aside: " + aside);
        }
    }
    return read;
}

namespace {

// The write counters of a save, high one first: orders saves by their age.
std::pair<int, int> save_age(const Json& save) {
    return {int_of(save, "save_version_1", 0), int_of(save, "save_version", 0)};
}

int slot_of(const Json& save) {
    auto settings = save.find("settings");
    if (settings == save.end() || !settings->is_object()) return -1;
    const int slot = int_of(*settings, "save_slot", -1);
    return slot >= 0 && slot < 1000 ? slot : -1;
}

std::string copy_label(std::string_view name) {
    if (name == Saves::NAME) return "the working save";
    if (name == Saves::BACKUP) return "the backup";
    return "the copy of slot " + std::to_string(std::atoi(std::string(name.substr(2)).c_str()) + 1);
}

}  // namespace

void Saves::load_all() {
    finish_writes();
    kept_slot_ = -1;
    Files::remove_leftovers();  // nothing is being written now: a temporary file is a dead write's
    load_notice_.clear();
    // Every copy is read, and each damaged one moved aside, before anything is written.
    struct Copy {
        std::string name;
        std::string text;
        SaveFileRead read;
        std::size_t source = 0;  // the copy whose parse this one shares (itself when parsed)
    };
    std::vector<Copy> copies;
    copies.reserve(3);
    auto add = [&](std::string name) {
        Copy c{std::move(name), {}, {}, copies.size()};
        const Copy* parsed = nullptr;  // the first whole copy read so far
        for (const Copy& e : copies)
            if (e.read.state == SaveFileState::Ok && e.source == static_cast<std::size_t>(&e - copies.data())) {
                parsed = &e;
                break;
            }
        bool same = false;
        c.read = read_copy(c.name, c.text, parsed ? &parsed->text : nullptr, &same);
        if (same) c.source = static_cast<std::size_t>(parsed - copies.data());
        copies.push_back(std::move(c));
    };
    auto value = [&](std::size_t i) -> const Json& { return copies[copies[i].source].read.value; };
    auto whole = [&](std::size_t i) { return copies[i].read.state == SaveFileState::Ok; };
    add(std::string(NAME));
    add(std::string(BACKUP));
    const bool working_ok = whole(0);
    int named = -1;  // the newest working copy, which names the slot
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (whole(i) && (named < 0 || save_age(value(i)) > save_age(value(static_cast<std::size_t>(named))))) named = static_cast<int>(i);
    const int named_slot = named >= 0 ? slot_of(value(static_cast<std::size_t>(named))) : -1;
    const int slot = named_slot >= 0 ? named_slot : (named >= 0 ? 0 : hub_slot());
    if (named >= 0) {
        add(slot_name(slot));
    } else {
        // No working copy names a slot: the slot of the new game is read only so that a damaged
        // file there is set aside before the new game is saved into it.
        std::string text;
        bool same = false;
        (void)read_copy(slot_name(slot), text, nullptr, &same);
    }

    // Of the whole copies the newest wins; on a tie the working save, then the backup.
    std::size_t best = copies.size();
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (whole(i) && (best == copies.size() || save_age(value(i)) > save_age(value(best)))) best = i;

    if (best < copies.size()) {
        // The older copies are kept beside, not overwritten by the next save without a trace.
        std::string older;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const Copy& c = copies[i];
            if (i == best || !whole(i) || save_age(value(i)) >= save_age(value(best))) continue;
            const std::string aside = Files::move_aside(c.name, "older");
            older += (older.empty() ? "" : "; ") + copy_label(c.name) + " (save " +
                     std::to_string(int_of(value(i), "save_version", 0)) + ") kept as " + aside;
        }
        const Copy& chosen = copies[best];
        if (!older.empty()) {
            const std::string used = copy_label(chosen.name) + " (save " +
                                     std::to_string(int_of(value(best), "save_version", 0)) + ")";
            log::warning("loaded " + used + ", the newest copy: " + older);
            if (!load_notice_.empty()) load_notice_ += "\n";
            load_notice_ += player_text("SAVE_NEWER_COPY", {used, older}, "Loaded " + used + ", the newest copy; set aside: " + older);
        }
    }

    // A copy that shares its parse is never chosen over the one it shares it with (a tie), so
    // the chosen copy holds its own value.
    if (best < copies.size() && copies[best].name == BACKUP && !working_ok) {
        // The working save gave nothing: the backup is adopted as the store always did.
        adopt_backup_read(std::move(copies[best].read.value), BACKUP, /*at_start=*/true);
    } else if (best < copies.size()) {
        save_ = std::move(copies[best].read.value);
        from_file_ = true;
    } else {
        log::print(std::string(NO_BACK));
        if (save_.empty()) {
            // Neither working file gave a save: the slot files hold the same saves.
            save_ = recover_from_slots();
            from_file_ = !save_.empty();
        }
    }
    handle_save(save_);
    load_end();
}

Json Saves::recover_from_slots() {
    auto folder = engine::user_folder(engine::UserFolder::Data);
    auto names = folder ? engine::list_folder(*folder) : engine::Result<std::vector<std::string>>(folder.error());
    if (!names) return Json::object();
    Json best = Json::object();
    int best_slot = -1;
    double best_time = 0.0;
    for (const std::string& name : *names) {
        // Only "s_<number>": moved-aside and temporary copies are not slots.
        if (name.size() < 3 || !name.starts_with("s_") || name.size() > 11 ||
            !std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        SaveFileRead read = Files::read_save(name, settings_.save_key);
        if (read.state != SaveFileState::Ok) continue;
        // The save's own time of writing, else the file's.
        double when = 0.0;
        const Json times = read.value.value(std::string(Times::SAVE_KEY), Json::object());
        if (const auto it = times.is_object() ? times.find(Times::KEY) : times.end();
            times.is_object() && it != times.end() && it->is_number() && std::isfinite(it->get<double>())) {
            when = it->get<double>();
        } else {
            std::error_code ec;
            auto stamp = std::filesystem::last_write_time(*folder / name, ec);
            if (!ec)
                when = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::file_clock::to_sys(stamp).time_since_epoch())
                                               .count());
        }
        if (best_slot < 0 || when > best_time) {
            best = std::move(read.value);
            best_slot = std::stoi(name.substr(2));
            best_time = when;
        }
    }
    if (best_slot < 0) return Json::object();
    log::warning("working save and backup unreadable: loaded slot " + std::to_string(best_slot) + " from " +
                 slot_name(best_slot));
    Json& settings = best["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings["save_slot"] = best_slot;
    return best;
}

bool Saves::adopt_backup(std::string_view file, std::string_view key, bool at_start) {
    finish_writes();
    auto path = backup_file(file);
    SaveFileRead read = path.empty() ? SaveFileRead{} : Files::read_save_from(path, key);
    if (read.state == SaveFileState::Unreadable && file == BACKUP) {
        log::warning("unreadable backup: " + read.detail);
        Files::move_aside(BACKUP, read.other_key ? "other-key" : "corrupt");
    }
    if (read.state != SaveFileState::Ok) {
        log::print(std::string(NO_BACK));
        return false;
    }
    return adopt_backup_read(std::move(read.value), file, at_start);
}

bool Saves::adopt_backup_read(Json backup, std::string_view file, bool at_start) {
    if (file != BACKUP) backup[std::string(BACK)] = std::string(file);
    old_save_ = backup;
    if (!handle_save(backup)) return false;
    save_ = std::move(backup);
    from_file_ = true;
    // At program start the hub's slot is not known yet: the backup's own slot is the one it was
    // written from. During play the game stays in the slot it is in.
    if (!at_start) {
        Json& settings = section("settings");
        settings["save_slot"] = hub_slot();
    }
    load_end();
    load_backup_signal.emit();
    return true;
}

void Saves::load_backup(std::string_view file, std::string_view key) { adopt_backup(file, key, false); }

void Saves::force_load() {
    if (!old_save_.is_object() || old_save_.empty()) return;
    save_ = old_save_;
    from_file_ = true;
    load_end();
    load_backup_signal.emit();
}

bool Saves::load_slot(std::string_view file, int id) {
    finish_writes();
    SaveFileRead read = Files::read_save(file, settings_.save_key);
    if (read.state == SaveFileState::Unreadable) {
        log::warning("unreadable slot: " + read.detail);
        // the new game in this slot must not overwrite the file
        Files::move_aside(file, read.other_key ? "other-key" : "corrupt");
    }
    Json slot = read.state == SaveFileState::Ok ? std::move(read.value) : Json::object();
    Json& settings = slot["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings["save_slot"] = id;
    // The working files first: only when both hold the slot may the caller switch to it (the
    // next load reads "s"; a switch over a stale "s" would save the old game into this slot).
    const std::string line = dump_save_line(slot) + "\n";
    this_save_ = Files::WriteProblem::None;
    bool ok = write_file(Files::data_path(NAME), line, settings_.save_key);
    ok = ok && write_file(Files::data_path(BACKUP), line, settings_.save_key);
    if (!report_save(ok)) {
        log::error("cannot switch to slot " + std::to_string(id) + ": the working save could not be written");
        return false;
    }
    save_ = std::move(slot);
    from_file_ = true;  // the chosen slot, whole or a deliberate new game
    return true;
}

SaveExporter::ImportResult Saves::import_into_slot(std::string_view text, int id) {
    finish_writes();
    SaveExporter::Imported imported = exporter.read_import(text, id);
    if (imported.result != SaveExporter::ImportResult::Ok) return imported.result;
    // The slot being left gets the latest state; a slot that the import replaces needs none.
    if (id != hub_slot() && !save_current()) {
        log::error("import stopped: the slot being left could not be written; nothing changed");
        return SaveExporter::ImportResult::NoPermission;
    }
    if (!Files::save(slot_name(id), imported.save, settings_.save_key)) return SaveExporter::ImportResult::NoPermission;
    if (!load_slot(slot_name(id), id)) return SaveExporter::ImportResult::NoPermission;
    return SaveExporter::ImportResult::Ok;
}

void Saves::save_settings(std::string_view key, const Json& value) { section("settings")[std::string(key)] = value; }

void Saves::delete_all() {
    Json kept = Json::object();
    for (auto it = save_.begin(); it != save_.end(); ++it) {
        const Json& v = it.value();
        auto keep = v.is_object() ? v.find("keep") : v.end();
        if (v.is_object() && keep != v.end() && keep->is_boolean() && keep->get<bool>()) {
            log::print("keep " + it.key());
            kept[it.key()] = v;
        }
    }
    save_ = std::move(kept);
    from_file_ = true;  // the player's choice: the next save writes the erased state everywhere
    load_all_signal.emit();
    reset_all.emit();
}

std::string Saves::back_name() const {
    const bool debug_build = has_services() ? svc().global.debug_build : build_info::kDebugBuild;
    if (!debug_build) return {};
    auto it = save_.find(BACK);
    if (it == save_.end() || !it->is_string()) return std::string(NO_BACK);
    std::string path = it->get<std::string>();
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    return name == BACKUP || name.empty() ? std::string(NO_BACK) : name;
}

}  // namespace game
