#pragma once
#include <string>

#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/resources/sprite_manifest.hpp"

namespace platform {

// A labelled contact sheet of every sprite of `manifest`, in manifest order: the first frame of
// each sheet (a nine-patch stretched wider, to show its margins hold) fitted into a cell, with
// its name under it. Sets `size` to the sheet's size in pixels. Textures load through the
// engine's texture table, so a missing file shows as the renderer's magenta box.
engine::DrawList sprite_gallery(const engine::SpriteManifest& manifest, engine::Vec2& size);

// Offscreen renders written as PNG files; false with `error` naming the file or the problem.
// The toolkit's widget gallery at the design size:
bool write_widget_gallery(const std::string& png, std::string& error);
// The sprite sheet of the manifest at `manifest_path` (a file path). Rows the manifest rejects
// are reported on stderr and left out.
bool write_sprite_gallery(const std::string& manifest_path, const std::string& png, std::string& error);

}  // namespace platform
