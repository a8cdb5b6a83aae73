#include "engine/resources/resource_root.hpp"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Search {
    std::string root;
    std::string looked;  // where the search went, for the message when nothing was found
};

bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

Search search() {
    Search s;
    if (const char* env = std::getenv("TOLVANE_ASSETS"); env && *env) {
        s.root = env;
        s.looked = "$TOLVANE_ASSETS (" + s.root + ")";
        return s;
    }
    s.looked = "./assets";
    if (is_folder("assets")) {
        s.root = "assets";
        return s;
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        s.looked += ", " + beside.string();
        if (is_folder(beside)) {
            s.root = beside.string();
            return s;
        }
    }
    // The source tree only serves binaries of its own build: an installed or copied one must
    // not pick up whatever the build machine's tree holds.
    const std::string build(TOLVANE_BINARY_DIR);
    if (!ec && exe.string().starts_with(build + "/")) {
        s.looked += ", " + std::string(TOLVANE_SOURCE_DIR) + "/assets";
        s.root = std::string(TOLVANE_SOURCE_DIR) + "/assets";
    }
    return s;
}

Search& root_storage() {
    static Search found = search();
    return found;
}

}  // namespace

const std::string& resource_root() { return root_storage().root; }
std::string resource_root_search() { return root_storage().looked; }
bool is_resource_root_usable() { return !resource_root().empty() && is_folder(resource_root()); }
void set_resource_root(std::string root) { root_storage().root = std::move(root); }

std::string resource_path(std::string_view relative) {
    if (relative.starts_with("res://")) relative.remove_prefix(6);
    std::filesystem::path rel(relative);
    if (rel.is_absolute()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    if (resource_root().empty()) return {};  // no folder found: nothing is a resource
    return resource_root() + "/" + std::string(relative);
}

}  // namespace engine
