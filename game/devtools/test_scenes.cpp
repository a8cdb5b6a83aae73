/*
 * Puts the test scenes and their loaders into the engine's scene registry as factories by name, so
 * a scene is built when the registry calls for it. open() fills the registry and then has Global
 * change to a loader; the loader's path names the scene behind it.
 */
#include "game/devtools/test_scenes.hpp"

#include <memory>
#include <string>

#include "engine/resources/scene_registry.hpp"
#include "game/core/global.hpp"
#include "game/core/scene_loader.hpp"
#include "game/devtools/analysis.hpp"
#include "game/devtools/gallery.hpp"
#include "game/devtools/small_test_scenes.hpp"
#include "game/devtools/sprites_test.hpp"
#include "game/services.hpp"

namespace game {

void TestScenes::register_scenes() {
    engine::SceneRegistry& r = engine::scenes();
    // The factory keeps a view of the scene name, not a copy, so the name must outlive the
    // registry; the constants passed below do. GALLERY yields a node "GalleryLoader" with the path
    // "Gallery".
    auto loader = [&r](std::string_view name, std::string_view scene) {
        if (r.has(name)) return;
        r.add(std::string(name), [scene] {
            auto l = std::make_unique<SceneLoader>(std::string(scene) + "Loader");
            l->path = std::string(scene);
            return l;
        });
    };
    if (!r.has(ANALYSIS)) r.add(std::string(ANALYSIS), [] { return std::make_unique<Analysis>(); });
    if (!r.has(GALLERY)) r.add(std::string(GALLERY), [] { return std::make_unique<Gallery>(); });
    if (!r.has(BULLET_TEST)) r.add(std::string(BULLET_TEST), [] { return std::make_unique<BulletTest>(); });
    if (!r.has(CURVE_TEST)) r.add(std::string(CURVE_TEST), [] { return std::make_unique<CurveTest>(); });
    if (!r.has(SPRITES_TEST))
        r.add(std::string(SPRITES_TEST), [] {
            auto scene = std::make_unique<SpritesTest>();
            (void)add_bar(*scene);
            return scene;
        });
    loader(ANALYSIS_LOADER, ANALYSIS);
    loader(GALLERY_LOADER, GALLERY);
    loader(BULLET_TEST_LOADER, BULLET_TEST);
    loader(CURVE_TEST_LOADER, CURVE_TEST);
    loader(SPRITES_TEST_LOADER, SPRITES_TEST);
}

bool TestScenes::open(std::string_view loader) {
    Global& hub = svc().global;
    // Refuses before registering, so a refused call leaves the registry as it was.
    if (!hub.debug_build || !hub.debug()) return false;
    register_scenes();
    return hub.to(loader);
}

}  // namespace game
