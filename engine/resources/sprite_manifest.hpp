#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect2.hpp"

namespace engine {

struct SpriteAnimation {
    std::string name;
    int row = 0;     // sheet row
    int frames = 1;  // cells from the left
    double fps = 1.0;  // 0: never played; code picks the frame (a die's faces)
};

// One sheet of the art manifest: equal cells, one row per animation.
struct SpriteInfo {
    std::string name;
    std::string file;  // under the resource root
    std::string kind;
    int cell_width = 0;
    int cell_height = 0;
    std::vector<SpriteAnimation> animations;
    std::optional<std::array<int, 4>> patch;  // nine-patch margins: left, top, right, bottom

    int columns() const;  // the widest animation
    int rows() const { return static_cast<int>(animations.size()); }
    int sheet_width() const { return columns() * cell_width; }
    int sheet_height() const { return rows() * cell_height; }
    const SpriteAnimation* animation(std::string_view name) const;
    // The pixel rectangle of a frame; the frame is clamped into the animation.
    Rect2 frame_rect(const SpriteAnimation& animation, int frame) const;
};

// Reads assets/art/manifest.csv (columns name, file, kind, icon, fill, accent, cell, animations,
// patch; see tools/make_art.py). A bad row is reported with its line and skipped, so one typo
// costs one sprite, not the whole set.
class SpriteManifest {
public:
    static SpriteManifest parse(std::string_view csv_text, std::string_view file_name);
    static SpriteManifest load(const std::string& path);

    const SpriteInfo* find(std::string_view name) const;
    const std::vector<SpriteInfo>& sprites() const { return sprites_; }
    // "<file>:<line>: <problem>" for every skipped row or a file that could not be read.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::vector<SpriteInfo> sprites_;
    std::vector<std::string> errors_;
};

}  // namespace engine
