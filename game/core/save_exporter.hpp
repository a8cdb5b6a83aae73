#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "game/core/save_json.hpp"
#include "game/core/save_settings.hpp"

namespace game {

// Turns a save slot into one line of text (its stored bytes, zlib-compressed, in Base64) and back.
class SaveExporter {
public:
    static constexpr std::string_view NO_PERMISSION = "NO_PERMISSION";
    static constexpr std::string_view NOTHING_TO_EXPORT = "NOTHING_TO_EXPORT";
    static constexpr std::string_view SUB_FOLDER = "/Tolvane";
    static constexpr std::string_view FILE_NAME = "tolvane_%s_%s.txt";

    explicit SaveExporter(SaveSettings settings = {});

    engine::Signal<const std::string&> message;  // the result of an export, for the player

    // Exports one slot to a dated file in the documents folder (and to the clipboard when asked).
    // Returns the text (empty for a slot that has no file).
    std::string export_save(int id, bool copy_to_clipboard);
    bool make_dir();
    std::filesystem::path save_file_path() const;

    // The text of a slot file's bytes; empty when the file is missing.
    static std::string export_text(const std::filesystem::path& slot_file);
    // The export file's name for a moment: the local date and the UTC second of the day.
    static std::string file_name(std::time_t now);

    enum class ImportResult { Ok, Invalid, NoPermission };
    struct Imported {
        ImportResult result = ImportResult::Invalid;
        Json save;  // the imported save, with its slot set, when Ok
    };
    // Reads an export text into a save for slot `id`: decode, inflate (or take the bytes as they
    // are), read through the scratch file "temp" and check the author tag. Nothing changes on
    // failure. On success the caller writes the current slot first, then the slot file, then
    // loads the slot (see Saves::import_into_slot).
    Imported read_import(std::string_view text, int id) const;

private:
    SaveSettings settings_;
};

}  // namespace game
