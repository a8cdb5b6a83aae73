#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/draw_list.hpp"

namespace platform {

// Pixels made in code for a texture registered with textures().add_generated().
struct GeneratedImage {
    engine::TextureId id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The scene the window shows until the game's own scenes exist: a dusk battlefield with a
// castle, three portals, marching slimes, a swipe trail and a small HUD, built from engine
// nodes only, so one screenshot shows every kind of drawing working. Its generated textures
// come back in `images` for the renderer to upload.
std::unique_ptr<engine::Node> make_showcase_scene(std::vector<GeneratedImage>& images);

}  // namespace platform
