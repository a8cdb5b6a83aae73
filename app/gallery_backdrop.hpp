#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect2.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class SceneTree;
}
namespace platform {
class Platform;
}

namespace app {

// The tiled patch of ground the offscreen galleries draw behind their screens: grass with a band
// of dirt road, the castle, and a few trees, so a popup's blurred backdrop has something to blur.
class GalleryBackdrop : public engine::Control {
public:
    struct Look {
        float road_top = 320.0f;
        float road_bottom = 384.0f;
        engine::Rect2 castle{{20.0f, 120.0f}, {256.0f, 256.0f}};
        std::vector<float> trees;  // x of each tree, on the row at y 150; pines left of 700
    };

    explicit GalleryBackdrop(Look look, std::string name = "Backdrop");

    // The town behind the progression screens and popups.
    static Look town();
    // The battlefield: a wider road, the castle at the left edge, no trees.
    static Look battlefield();

protected:
    void draw_control() override;

private:
    Look look_;
};

// Starts the platform for a picture (no window, no sound) and loads the game's texts; null, with
// `error` saying why, when the platform cannot start.
std::unique_ptr<platform::Platform> start_offscreen(std::string& error);

// Draws two frames of the tree offscreen and writes the last one to `png`.
bool render_png(platform::Platform& plat, engine::SceneTree& tree, const std::string& png, std::string& error);

}  // namespace app
