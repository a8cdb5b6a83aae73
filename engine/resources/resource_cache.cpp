/*
 * Loads files on first request and hands out shared, immutable contents from two independent maps,
 * one for text and one for raw bytes. A lookup comes first; on a miss the file is read, and only a
 * successful read is stored. Asking for the same path as both text and bytes therefore reads it
 * twice and keeps two entries.
 */
#include "engine/resources/resource_cache.hpp"

#include <filesystem>

#include "engine/resources/resource_root.hpp"
#include "engine/io/files.hpp"

namespace engine {
namespace {

// Reads the whole file at resource path `path`, or says why not.
std::string read_file(std::string_view path, std::string& out) {
    auto describe = [&](const std::string& why) { return "cannot read '" + std::string(path) + "': " + why; };
    if (path.empty()) return describe("empty path");
    const std::string full = resource_path(path);
    if (full.empty()) return describe("path leaves the resource folder");
    // Passing ec makes the file checks report errors through it instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(full, ec)) return describe("no such file");
    if (std::filesystem::is_directory(full, ec)) return describe("is a folder");
    auto text = read_text(full);
    if (!text) return text.error().message;
    out = std::move(*text);
    return {};
}

}  // namespace

ResourceResult<std::string> ResourceCache::text(std::string_view path) {
    auto it = texts_.find(std::string(path));
    if (it != texts_.end()) return ResourceResult<std::string>::success(it->second);
    std::string content;
    if (std::string error = read_file(path, content); !error.empty())
        return ResourceResult<std::string>::failure(std::move(error));
    // This must precede caching so that later hits lack the mark too; bytes() keeps it.
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    auto shared = std::make_shared<const std::string>(std::move(content));
    texts_.emplace(std::string(path), shared);
    return ResourceResult<std::string>::success(std::move(shared));
}

ResourceResult<Bytes> ResourceCache::bytes(std::string_view path) {
    auto it = bytes_.find(std::string(path));
    if (it != bytes_.end()) return ResourceResult<Bytes>::success(it->second);
    std::string content;
    if (std::string error = read_file(path, content); !error.empty())
        return ResourceResult<Bytes>::failure(std::move(error));
    auto shared = std::make_shared<const Bytes>(content.begin(), content.end());
    bytes_.emplace(std::string(path), shared);
    return ResourceResult<Bytes>::success(std::move(shared));
}

bool ResourceCache::cached(std::string_view path) const {
    const std::string key(path);
    return texts_.contains(key) || bytes_.contains(key);
}

// Dropping an entry only releases the cache's share: results already handed out stay valid, and
// the next request reads the file again.
void ResourceCache::forget(std::string_view path) {
    const std::string key(path);
    texts_.erase(key);
    bytes_.erase(key);
}

void ResourceCache::clear() {
    texts_.clear();
    bytes_.clear();
}

ResourceCache& resources() {
    static ResourceCache cache;
    return cache;
}

}  // namespace engine
