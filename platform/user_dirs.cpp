/*
 * Finds the documents folder by trying sources in order of preference, each used only if the ones
 * before gave nothing. The parser works on text alone, so documents_dir() does the reading of the
 * environment and the file.
 */
#include "platform/user_dirs.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

// The first line that assigns the key decides: if its value is malformed, later lines are not
// tried. With home /home/u, the value "$HOME/Docs/" gives /home/u/Docs.
std::optional<std::string> parse_xdg_user_dir(std::string_view text, std::string_view key, std::string_view home) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#' || !line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        // Requiring '=' right after the key skips longer names that merely begin with it.
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);
        // The file's format: a double-quoted path, absolute or starting with $HOME.
        if (line.size() < 2 || line.front() != '"') return std::nullopt;
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = line.substr(1, close - 1);
        std::string path;
        if (value.starts_with("$HOME")) path = std::string(home) + std::string(value.substr(5));
        else if (value.starts_with("/")) path = std::string(value);
        else return std::nullopt;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // Home loses its trailing slashes as the path did, so "$HOME/" still compares equal to a
        // home of /home/u/.
        std::string h(home);
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        if (path == h) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

std::string documents_dir() {
    namespace fs = std::filesystem;
    // Only an absolute path counts; an empty or relative value falls through to the next source.
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/') return d;
    const char* home_env = std::getenv("HOME");
    const std::string home = home_env && *home_env ? home_env : "";
    if (home.empty()) return fs::current_path().string();
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = cfg && *cfg == '/' ? std::string(cfg) : home + "/.config";
    if (std::ifstream in(config + "/user-dirs.dirs"); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        if (auto dir = parse_xdg_user_dir(ss.str(), "XDG_DOCUMENTS_DIR", home)) return *dir;
    }
    // The error_code overload reports a failed lookup as false instead of throwing, which leads to
    // the home folder.
    std::error_code ec;
    if (fs::is_directory(home + "/Documents", ec)) return home + "/Documents";
    return home;
}

}  // namespace platform
