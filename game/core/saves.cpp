#include "game/core/errors.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"

#include <build_info.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/io/paths.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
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
    if (immediate_save) save();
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
    ok = Files::save_line_to(Files::data_path(slot_name(hub_slot())), line, settings_.save_key) && ok;
    ok = Files::save(HINT_FILE, Json::object()) && ok;
    if (!ok) log::print("save failed: not every save file could be written");
    return ok;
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

bool Saves::save_current() { return write(slot_name(hub_slot()), save_); }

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
    SaveFileRead main = Files::read_save(NAME, settings_.save_key);
    if (main.state == SaveFileState::Unreadable) {
        log::print("unreadable save: " + main.detail);
        Files::move_aside(NAME);  // it would be overwritten by the next save
    }
    if (main.state == SaveFileState::Ok) {
        save_ = std::move(main.value);
    } else {
        adopt_backup(BACKUP, settings_.save_key, /*at_start=*/true);
    }
    handle_save(save_);
    load_end();
}

bool Saves::adopt_backup(std::string_view file, std::string_view key, bool at_start) {
    auto path = backup_file(file);
    SaveFileRead read = path.empty() ? SaveFileRead{} : Files::read_save_from(path, key);
    if (read.state == SaveFileState::Unreadable && file == BACKUP) {
        log::print("unreadable backup: " + read.detail);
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
    load_end();
    load_backup_signal.emit();
}

void Saves::load_slot(std::string_view file, int id) {
    SaveFileRead read = Files::read_save(file, settings_.save_key);
    if (read.state == SaveFileState::Unreadable) {
        log::print("unreadable slot: " + read.detail);
        Files::move_aside(file);  // the new game in this slot must not overwrite the damaged file
    }
    Json slot = read.state == SaveFileState::Ok ? std::move(read.value) : Json::object();
    Json& settings = slot["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings["save_slot"] = id;
    save_ = std::move(slot);
    write(NAME, save_);
    back_up(BACKUP, settings_.save_key);
}

SaveExporter::ImportResult Saves::import_into_slot(std::string_view text, int id) {
    SaveExporter::Imported imported = exporter.read_import(text, id);
    if (imported.result != SaveExporter::ImportResult::Ok) return imported.result;
    save_current();
    if (!Files::save(slot_name(id), imported.save, settings_.save_key)) return SaveExporter::ImportResult::NoPermission;
    load_slot(slot_name(id), id);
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
