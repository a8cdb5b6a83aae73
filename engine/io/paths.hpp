#pragma once
#include <filesystem>
#include <string_view>

#include "engine/io/result.hpp"

namespace engine {

// The folders of the user's machine that the game writes to.
enum class UserFolder {
    Data,       // saves and logs: $TOLVANE_DATA_DIR, else $XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane
    Documents,  // exports: $TOLVANE_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
    Cache,      // $XDG_CACHE_HOME/tolvane, else ~/.cache/tolvane
};

// The folder's path. The data and cache folders are created on first use; the documents folder
// belongs to the user and is only created by make_user_dirs.
Result<std::filesystem::path> user_folder(UserFolder folder);

// A name inside a folder ("s", "s_0", "Tolvane/export.txt"). Names that would leave the folder
// (absolute, a ".." part) or are empty are refused with ErrorCode::BadPath.
Result<std::filesystem::path> user_path(UserFolder folder, std::string_view name);

// Creates the folder and the named sub-folders inside it when missing; returns the full path.
Result<std::filesystem::path> make_user_dirs(UserFolder folder, std::string_view name);

// True for a relative name that stays inside its folder.
bool is_contained_name(std::string_view name);

}  // namespace engine
