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

}  // namespace

Saves::Saves(SaveSettings settings) : exporter(settings), settings_(std::move(settings)) {}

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

bool Saves::save_all() {
    save_all_signal.emit();
    stamp();
    // One serialisation for the three copies. Every file is attempted even when one fails, and
    // the result says whether all were written.
    const std::string line = dump_save_line(save_) + "\n";
    bool ok = Files::save_line_to(Files::data_path(NAME), line, settings_.save_key);
    ok = Files::save_line_to(Files::data_path(BACKUP), line, settings_.save_key) && ok;
    ok = write_slot_line(line) && ok;
    ok = Files::save(HINT_FILE, Json::object()) && ok;
    if (!ok) log::error("save failed: not every save file could be written");
    else from_file_ = true;
    return ok;
}

bool Saves::write_slot_line(const std::string& line) {
    const std::string name = slot_name(hub_slot());
    if (!from_file_ && Files::read_save(name, settings_.save_key).state == SaveFileState::Ok) {
        // A new game over a whole slot file: keep that copy of the progress beside it.
        log::warning("a new game is saved in slot " + std::to_string(hub_slot()) + ", which held a save");
        if (Files::move_aside(name, "kept").empty()) return false;
    }
    return Files::save_line_to(Files::data_path(name), line, settings_.save_key);
}

bool Saves::save() {
    stamp();
    return write(NAME, save_);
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
    if (old > next) ++high;
    save_["save_version_1"] = high;
    save_["locale"] = has_services() ? svc().global.locale : std::string();
}

bool Saves::save_current() { return write_slot_line(dump_save_line(save_) + "\n"); }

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

void Saves::load_all() {
    Files::remove_leftovers();  // nothing is being written now: a temporary file is a dead write's
    SaveFileRead main = Files::read_save(NAME, settings_.save_key);
    if (main.state == SaveFileState::Unreadable) {
        log::warning("unreadable save: " + main.detail);
        Files::move_aside(NAME);  // it would be overwritten by the next save
    }
    if (main.state == SaveFileState::Ok) {
        save_ = std::move(main.value);
        from_file_ = true;
    } else if (!adopt_backup(BACKUP, settings_.save_key, /*at_start=*/true) && save_.empty()) {
        // Neither working file gave a save: the slot files hold the same saves.
        save_ = recover_from_slots();
        from_file_ = !save_.empty();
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
    auto path = backup_file(file);
    SaveFileRead read = path.empty() ? SaveFileRead{} : Files::read_save_from(path, key);
    if (read.state == SaveFileState::Unreadable && file == BACKUP) {
        log::warning("unreadable backup: " + read.detail);
        Files::move_aside(BACKUP);
    }
    if (read.state != SaveFileState::Ok) {
        log::print(std::string(NO_BACK));
        return false;
    }
    Json backup = std::move(read.value);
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
    SaveFileRead read = Files::read_save(file, settings_.save_key);
    if (read.state == SaveFileState::Unreadable) {
        log::warning("unreadable slot: " + read.detail);
        Files::move_aside(file);  // the new game in this slot must not overwrite the damaged file
    }
    Json slot = read.state == SaveFileState::Ok ? std::move(read.value) : Json::object();
    Json& settings = slot["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings["save_slot"] = id;
    // The working files first: only when both hold the slot may the caller switch to it (the
    // next load reads "s"; a switch over a stale "s" would save the old game into this slot).
    const std::string line = dump_save_line(slot) + "\n";
    bool ok = Files::save_line_to(Files::data_path(NAME), line, settings_.save_key);
    ok = ok && Files::save_line_to(Files::data_path(BACKUP), line, settings_.save_key);
    if (!ok) {
        log::error("cannot switch to slot " + std::to_string(id) + ": the working save could not be written");
        return false;
    }
    save_ = std::move(slot);
    from_file_ = true;  // the chosen slot, whole or a deliberate new game
    return true;
}

SaveExporter::ImportResult Saves::import_into_slot(std::string_view text, int id) {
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
