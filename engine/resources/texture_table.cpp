/*
 * Hands out small integer handles for textures and fonts. A texture id is its vector index plus
 * one, which leaves 0 for "none", while a font id is the plain index and 0 is the default font.
 * Entries are not removed one by one, so ids stay valid until TextureTable::clear, after which
 * numbering starts again at 1.
 */
#include "engine/resources/texture_table.hpp"

#include <cstdio>

#include "engine/resources/resource_root.hpp"
#include "engine/io/files.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

bool read_png_size(const std::string& file, int& width, int& height) {
    // 24 bytes reach just past the two sizes: width is at offset 16 and height at 20, both
    // big-endian. Bytes 0, 0, 1, 64 give 320.
    auto head = read_head(file, 24);
    if (!head || head->size() < 24) return false;
    const std::uint8_t* h = head->data();
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return false;
    auto be32 = [&](int at) {
        return (static_cast<int>(h[at]) << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

TextureId TextureTable::load(std::string_view path) {
    if (TextureId id = find(path)) return id;
    TextureInfo info;
    info.path = std::string(path);
    if (!read_png_size(resource_path(path), info.width, info.height)) {
        // The failure is stored under the path too, so later loads of it return the same id
        // without reading or logging again.
        info.missing = true;
        // Also replaces a zero or negative size that read_png_size wrote before it returned false.
        info.width = info.height = 16;
        log_error("render", "cannot read image '" + info.path + "'");
    }
    infos_.push_back(std::move(info));
    auto id = static_cast<TextureId>(infos_.size());
    // `info` has been moved from, so the key is taken from the stored entry.
    by_path_[infos_.back().path] = id;
    return id;
}

TextureId TextureTable::add_generated(std::string_view name, int width, int height) {
    // Reusing a name keeps its id and takes the new size, so handles already given out see the
    // change.
    if (TextureId id = find(name)) {
        infos_[id - 1].width = width;
        infos_[id - 1].height = height;
        return id;
    }
    infos_.push_back(TextureInfo{std::string(name), width, height, false});
    auto id = static_cast<TextureId>(infos_.size());
    by_path_[infos_.back().path] = id;
    return id;
}

// The pointer leads into the vector, so adding a texture may invalidate it.
const TextureInfo* TextureTable::info(TextureId id) const {
    return id >= 1 && id <= infos_.size() ? &infos_[id - 1] : nullptr;
}

TextureId TextureTable::find(std::string_view path) const {
    auto it = by_path_.find(path);
    return it == by_path_.end() ? 0 : it->second;
}

void TextureTable::clear() {
    infos_.clear();
    by_path_.clear();
}

TextureTable& textures() {
    static TextureTable t;
    return t;
}

// Filling index 0 here means that find's fallback of 0 refers to a real font.
FontTable::FontTable() { infos_.push_back(FontInfo{"regular", "fonts/DejaVuSans.ttf"}); }

FontId FontTable::add(std::string_view name, std::string_view path) {
    for (std::size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i].name == name) {
            // The id is kept, so adding "regular" again changes the file of the default font.
            infos_[i].path = std::string(path);
            return static_cast<FontId>(i);
        }
    infos_.push_back(FontInfo{std::string(name), std::string(path)});
    return static_cast<FontId>(infos_.size() - 1);
}

FontId FontTable::find(std::string_view name) const {
    for (std::size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i].name == name) return static_cast<FontId>(i);
    return 0;
}

const FontInfo* FontTable::info(FontId id) const { return id < infos_.size() ? &infos_[id] : nullptr; }

FontTable& fonts() {
    static FontTable t;
    return t;
}

}  // namespace engine
