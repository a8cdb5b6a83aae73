#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder named by `key` ("XDG_DOCUMENTS_DIR") in the text of a user-dirs.dirs file, with
// $HOME expanded. Nothing when the key is absent, malformed or names the home folder itself
// (which is how the file says "not set").
std::optional<std::string> parse_xdg_user_dir(std::string_view text, std::string_view key, std::string_view home);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the user-dirs.dirs entry, else
// ~/Documents, else the home folder, else the working folder.
std::string documents_dir();

}  // namespace platform
