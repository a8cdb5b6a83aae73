#include "engine/resources/resource_root.hpp"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string& root_storage() {
    static std::string root = [] {
        if (const char* env = std::getenv("TOLVANE_ASSETS"); env && *env) return std::string(env);
        std::error_code ec;
        if (std::filesystem::is_directory("assets", ec)) return std::string("assets");
        return std::string(TOLVANE_SOURCE_DIR) + "/assets";
    }();
    return root;
}
}  // namespace

const std::string& resource_root() { return root_storage(); }
void set_resource_root(std::string root) { root_storage() = std::move(root); }

std::string resource_path(std::string_view relative) {
    if (relative.starts_with("res://")) relative.remove_prefix(6);
    std::filesystem::path rel(relative);
    if (rel.is_absolute()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    return resource_root() + "/" + std::string(relative);
}

}  // namespace engine
