#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/util/string_map.hpp"

namespace engine {

struct TextureInfo {
    std::string path;  // relative to the resource root ("art/heroes.png"), or a generated name
    int width = 0;
    int height = 0;
    bool missing = false;  // the file could not be read; back ends draw a placeholder
};

// The engine's table of textures by path. Loading here reads only the image size (from the PNG
// header), so headless runs know sizes without decoding pixels; the back end decodes and
// uploads the pixels the first time it draws a texture.
class TextureTable {
public:
    // The id for `path`, loading its size on first use. Unreadable files get an id marked missing
    // (and one logged error), so callers never hold an invalid handle.
    TextureId load(std::string_view path);
    // A texture whose pixels the caller provides to the back end (generated art); size given.
    TextureId add_generated(std::string_view name, int width, int height);
    const TextureInfo* info(TextureId id) const;
    TextureId find(std::string_view path) const;
    std::size_t size() const { return infos_.size(); }
    void clear();

private:
    std::vector<TextureInfo> infos_;  // id - 1
    StringMap<TextureId> by_path_;  // looked up by view, with no key string made
};

TextureTable& textures();

struct FontInfo {
    std::string name;  // "regular", "bold", "outlined", ...
    std::string path;  // font file under the resource root
};

// Fonts by name; FontId 0 is the default font.
class FontTable {
public:
    FontTable();
    FontId add(std::string_view name, std::string_view path);
    FontId find(std::string_view name) const;  // 0 when unknown
    const FontInfo* info(FontId id) const;
    std::size_t size() const { return infos_.size(); }

private:
    std::vector<FontInfo> infos_;
};

FontTable& fonts();

// Reads width and height from a PNG file's header. False when the file is missing or not a PNG.
bool read_png_size(const std::string& file, int& width, int& height);

}  // namespace engine
