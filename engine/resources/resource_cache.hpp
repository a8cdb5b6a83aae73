#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/resource_result.hpp"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Files under the resource root, read once and kept by resource path. Failures are not cached:
// a file that appears later is read then.
class ResourceCache {
public:
    // The file as text; a leading UTF-8 byte order mark is dropped.
    ResourceResult<std::string> text(std::string_view path);
    ResourceResult<Bytes> bytes(std::string_view path);

    bool cached(std::string_view path) const;
    void forget(std::string_view path);
    void clear();
    std::size_t size() const { return texts_.size() + bytes_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const std::string>> texts_;
    std::unordered_map<std::string, std::shared_ptr<const Bytes>> bytes_;
};

ResourceCache& resources();

}  // namespace engine
