#pragma once
#include <string_view>

namespace game {

// The test scenes that test mode reaches from the HUD, each through a loader of its own (the
// game saves on the way there and back).
struct TestScenes {
    static constexpr std::string_view ANALYSIS = "Analysis";
    static constexpr std::string_view ANALYSIS_LOADER = "AnalysisLoader";
    static constexpr std::string_view GALLERY = "Gallery";
    static constexpr std::string_view GALLERY_LOADER = "GalleryLoader";

    // Registers the scenes and their loaders once; later calls do nothing.
    static void register_scenes();
    // Debug builds only: registers the scenes and changes to one through its loader.
    static bool open(std::string_view loader);
};

}  // namespace game
