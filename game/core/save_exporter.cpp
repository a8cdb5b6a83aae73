#include "game/core/errors.hpp"
#include "game/core/log.hpp"
#include "game/core/save_exporter.hpp"

#include <cstdio>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/io/files.hpp"
#include "engine/io/paths.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "game/core/files.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game {
namespace {


}  // namespace

SaveExporter::SaveExporter(SaveSettings settings) : settings_(std::move(settings)) {}

std::string SaveExporter::export_text(const std::filesystem::path& slot_file) {
    if (slot_file.empty() || !engine::file_exists(slot_file)) return {};
    auto bytes = engine::read_bytes(slot_file);
    if (!bytes) return {};
    auto packed = engine::zlib_compress(*bytes);
    if (!packed) return {};
    if (has_services()) svc().test.p("compress ", bytes->size(), " ", packed->size());
    return engine::base64_encode(*packed);
}

std::string SaveExporter::file_name(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::string name(FILE_NAME);
    name.replace(name.find("%s"), 2, date);
    name.replace(name.find("%s"), 2, std::to_string(static_cast<long long>(now % 86400)));
    return name;
}

std::filesystem::path SaveExporter::save_file_path() const {
    auto docs = engine::user_folder(engine::UserFolder::Documents);
    if (!docs) return {};
    return *docs / std::string(SUB_FOLDER.substr(1));
}

bool SaveExporter::make_dir() { return engine::make_user_dirs(engine::UserFolder::Documents, SUB_FOLDER.substr(1)).ok(); }

std::string SaveExporter::export_save(int id, bool copy_to_clipboard) {
    std::string text = export_text(Files::data_path("s_" + std::to_string(id)));
    if (copy_to_clipboard) engine::os().clipboard_set(text);
    std::filesystem::path folder = save_file_path();
    if (!make_dir() || folder.empty()) {
        message.emit(engine::tr(NO_PERMISSION));
        return text;
    }
    std::filesystem::path file = folder / file_name(std::time(nullptr));
    if (Files::save_string(file, text)) {
        message.emit(engine::tr("EXPORT_HINT_4") + "\n" +
                     engine::translations().tr_format("EXPORT_HINT_2", {file.string()}));
    } else {
        message.emit(engine::tr(NO_PERMISSION));
    }
    return text;
}

SaveExporter::Imported SaveExporter::read_import(std::string_view text, int id) const {
    Imported out;
    if (text.size() > settings_.max_import_text) return out;
    auto decoded = engine::base64_decode(text);
    if (!decoded || decoded->empty()) return out;
    engine::Bytes bytes = *decoded;
    // A text that does not inflate (or would inflate past the cap) is taken as it is: an
    // uncompressed export reads as a save, anything else fails the save reader below.
    auto inflated = engine::zlib_decompress(*decoded, settings_.max_inflated);
    if (inflated && !inflated->empty()) bytes = std::move(*inflated);
    if (has_services()) svc().test.p("decompress ", decoded->size(), " ", bytes.size());
    auto temp = Files::data_path("temp");
    if (temp.empty() || !engine::write_atomic(temp, bytes)) {
        out.result = ImportResult::NoPermission;
        return out;
    }
    SaveFileRead read = Files::read_save("temp", settings_.save_key);
    if (read.state != SaveFileState::Ok) return out;
    auto author = read.value.find("author");
    if (author == read.value.end() || !author->is_string() || author->get<std::string>() != settings_.author) return out;
    Json& settings = read.value["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings["save_slot"] = id;
    out.result = ImportResult::Ok;
    out.save = std::move(read.value);
    return out;
}

}  // namespace game
