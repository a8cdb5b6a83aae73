#pragma once
#include <string_view>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace game {

// The test scenes that test mode reaches from the HUD, each through a loader of its own (the
// game saves on the way there and back).
struct TestScenes {
    static constexpr std::string_view ANALYSIS = "Analysis";
    static constexpr std::string_view ANALYSIS_LOADER = "AnalysisLoader";
    static constexpr std::string_view GALLERY = "Gallery";
    static constexpr std::string_view GALLERY_LOADER = "GalleryLoader";
    // The small scenes of the debug HUD's second row: the bouncing bullet, the weighted draw with
    // the swipe curve, and the pool under stress.
    static constexpr std::string_view BULLET_TEST = "BulletTest";
    static constexpr std::string_view BULLET_TEST_LOADER = "BulletTestLoader";
    static constexpr std::string_view CURVE_TEST = "CurveTest";
    static constexpr std::string_view CURVE_TEST_LOADER = "CurveTestLoader";
    static constexpr std::string_view SPRITES_TEST = "SpritesTest";
    static constexpr std::string_view SPRITES_TEST_LOADER = "SpritesTestLoader";

    // Registers the scenes and their loaders once; later calls do nothing.
    static void register_scenes();
    // Debug builds only: registers the scenes and changes to one through its loader.
    static bool open(std::string_view loader);
    // The bar of a small test scene: an Exit button back to the main scene and a status label,
    // which it returns.
    static engine::Label* add_bar(engine::Node& scene);
};

}  // namespace game
