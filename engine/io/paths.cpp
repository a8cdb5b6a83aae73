/*
 * Works out where the user's data, documents and cache folders are from environment variables, and
 * turns relative names into full paths inside them. folder_location only decides the path;
 * user_folder adds creation for data and cache, user_path joins a checked name to that, and
 * make_user_dirs creates the joined path as folders. Nothing is cached, so each call reads the
 * environment again, and the first step that fails hands its Error up to the caller.
 */
#include "engine/io/paths.hpp"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/os/os.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "tolvane";

// XDG variables count only when they hold an absolute path.
std::optional<fs::path> absolute_env(const char* name) {
    auto v = os().env_get(name);
    if (!v || v->empty()) return std::nullopt;
    fs::path p(*v);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// The game's own overrides must be absolute: a relative one would depend on the folder the game
// was started from, and ignoring it would put the saves somewhere the player did not ask for.
Result<std::optional<fs::path>> override_env(const char* name) {
    // Unset and empty both succeed with an empty optional, so callers test twice: the Result for a
    // bad value, then the optional for whether there is an override.
    auto v = os().env_get(name);
    if (!v || v->empty()) return std::optional<fs::path>();
    fs::path p(*v);
    if (!p.is_absolute())
        return make_error(ErrorCode::BadPath, std::string("$") + name + " must be an absolute path, not '" + *v + "'");
    return std::optional<fs::path>(p);
}

Result<fs::path> home() {
    if (auto h = absolute_env("HOME")) return *h;
    return make_error(ErrorCode::BadPath, "no home folder: $HOME is not set to an absolute path");
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs, with $HOME expanded.
std::optional<fs::path> documents_from_user_dirs(const fs::path& home_dir) {
    fs::path config = absolute_env("XDG_CONFIG_HOME").value_or(home_dir / ".config");
    // A missing file needs no check: the stream fails to open, the loop never runs and the caller
    // gets nullopt.
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        std::string_view l(line);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        if (!l.starts_with(key)) continue;
        l.remove_prefix(key.size());
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.remove_suffix(1);
        if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
        std::string value;
        if (l.starts_with("$HOME")) {
            // Joined as text, not with the path operator /, because "/Documents" is absolute and
            // would replace the home folder. With home "/home/u", "$HOME/Documents" becomes
            // "/home/u/Documents".
            value = home_dir.string();
            value += l.substr(5);
        } else {
            value = std::string(l);
        }
        fs::path p(value);
        // A relative value does not end the search; the first line with an absolute one wins.
        if (p.is_absolute()) return p;
    }
    return std::nullopt;
}

Result<fs::path> folder_location(UserFolder folder) {
    switch (folder) {
        case UserFolder::Data: {
            auto over = override_env("TOLVANE_DATA_DIR");
            if (!over) return over.error();
            // An override is used exactly as given, while the XDG folders below get kAppFolder
            // appended.
            if (*over) return **over;
            if (auto p = absolute_env("XDG_DATA_HOME")) return *p / kAppFolder;
            auto h = home();
            if (!h) return h.error();
            return *h / ".local" / "share" / kAppFolder;
        }
        case UserFolder::Documents: {
            auto over = override_env("TOLVANE_DOCUMENTS_DIR");
            if (!over) return over.error();
            if (*over) return **over;
            // Needed before user-dirs.dirs is read, since both its default place and its $HOME
            // values depend on it.
            auto h = home();
            if (!h) return h.error();
            if (auto p = documents_from_user_dirs(*h)) return *p;
            return *h / "Documents";
        }
        case UserFolder::Cache: {
            if (auto p = absolute_env("XDG_CACHE_HOME")) return *p / kAppFolder;
            auto h = home();
            if (!h) return h.error();
            return *h / ".cache" / kAppFolder;
        }
    }
    return make_error(ErrorCode::BadPath, "unknown user folder");
}

Result<void> create_dirs(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) return make_error(ErrorCode::Io, "cannot create folder '" + p.string() + "': " + ec.message());
    // is_directory follows links, so a link to a folder is accepted.
    if (!fs::is_directory(p, ec))
        return make_error(ErrorCode::Io, "cannot create folder '" + p.string() + "': a file is in the way");
    return {};
}

}  // namespace

bool is_contained_name(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_path()) return false;
    // Compares whole parts, so "a..b" passes, while "a/../b" is refused even though it would end
    // up inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

Result<fs::path> user_folder(UserFolder folder) {
    auto p = folder_location(folder);
    if (!p) return p;
    if (folder != UserFolder::Documents) {
        if (auto made = create_dirs(*p); !made) return made.error();
    }
    return p;
}

Result<fs::path> user_path(UserFolder folder, std::string_view name) {
    // Checked before user_folder, so a refused name creates no folder. The join below relies on it
    // too: an absolute name would replace the base.
    if (!is_contained_name(name))
        return make_error(ErrorCode::BadPath, "refused file name '" + std::string(name) + "': it must stay inside its folder");
    auto base = user_folder(folder);
    if (!base) return base;
    return *base / fs::path(name);
}

Result<fs::path> make_user_dirs(UserFolder folder, std::string_view name) {
    auto p = user_path(folder, name);
    if (!p) return p;
    // The last part of the name becomes a folder as well, so pass a folder's name here, not a
    // file's.
    if (auto made = create_dirs(*p); !made) return made.error();
    return p;
}

}  // namespace engine
