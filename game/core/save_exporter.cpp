#include "game/core/errors.hpp"
#include "game/core/log.hpp"
#include "game/core/save_exporter.hpp"

#include <cstdio>

#include "engine/io/base64.hpp"
#include "engine/io/compression.hpp"
#include "engine/io/crypto.hpp"
#include "engine/io/files.hpp"
#include "engine/io/paths.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "game/core/files.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game {
namespace {

// The two header bytes of a zlib stream (RFC 1950): deflate with a window of at most 32 KiB, and
// a check that makes the pair a multiple of 31. Neither a plain save ("{") nor an encrypted one
// starts like this.
bool looks_like_zlib(const engine::Bytes& b) {
    return b.size() >= 2 && (b[0] & 0x0F) == 8 && (b[0] >> 4) <= 7 && ((b[0] << 8) | b[1]) % 31 == 0;
}

}  // namespace

SaveExporter::SaveExporter(SaveSettings settings) : settings_(std::move(settings)) {}

std::string SaveExporter::export_text(const std::filesystem::path& slot_file) {
    if (slot_file.empty() || !engine::file_exists(slot_file)) return {};
    auto bytes = engine::read_bytes(slot_file);
    if (!bytes) return {};
    // An encrypted save does not shrink: deflate would spend most of an export looking for
    // repeats that are not there, so its bytes are stored in the stream as they are. Either way
    // the text is a zlib stream the importer inflates.
    const int level = engine::looks_encrypted(*bytes) ? 0 : -1;
    auto packed = engine::zlib_compress(*bytes, level);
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
    // The slot's file as the last save left it, not as it was before the writer got to it.
    if (has_services()) svc().saves.finish_writes();
    std::string text = export_text(Files::data_path("s_" + std::to_string(id)));
    if (text.empty()) {
        // An empty export file would read as a successful export of nothing.
        log::print("export of slot " + std::to_string(id) + ": there is no save to export");
        message.emit(engine::tr(NOTHING_TO_EXPORT));
        return text;
    }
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
    engine::Bytes bytes = std::move(*decoded);
    // A text that does not inflate is taken as it is (an uncompressed export reads as a save),
    // unless it is a zlib stream: then it is damaged or inflates past the cap, and is refused.
    auto inflated = engine::zlib_decompress(bytes, settings_.max_inflated);
    if (inflated && !inflated->empty()) {
        if (has_services()) svc().test.p("decompress ", bytes.size(), " ", inflated->size());
        bytes = std::move(*inflated);
    } else if (!inflated && looks_like_zlib(bytes)) {
        log::print("import refused: " + inflated.error().message);
        return out;
    }
    // Read in memory: nothing of a text that may be refused reaches the disk.
    SaveFileRead read = Files::read_save_bytes(bytes, settings_.save_key, "the imported text");
    if (read.state != SaveFileState::Ok) {
        if (read.state == SaveFileState::Unreadable) log::print("import refused: " + read.detail);
        return out;
    }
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
