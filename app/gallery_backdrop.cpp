/*
 * Gives the galleries their shared parts: a painted ground to stand behind a screen, a platform
 * started without window or sound, and the step that draws a tree and saves it. A caller starts
 * the platform first, builds its tree while that platform lives, and can pass both to render_png.
 * One drawing routine serves both the town and the battlefield, which differ only in the numbers
 * of their Look.
 */
#include "app/gallery_backdrop.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/resources/texture_table.hpp"
#include "game/core/files.hpp"
#include "platform/platform.hpp"

namespace app {

GalleryBackdrop::GalleryBackdrop(Look look, std::string name) : engine::Control(std::move(name)), look_(std::move(look)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
}

GalleryBackdrop::Look GalleryBackdrop::town() { return Look{320.0f, 384.0f, {{20.0f, 120.0f}, {256.0f, 256.0f}}, {420.0f, 610.0f, 830.0f, 960.0f}}; }

GalleryBackdrop::Look GalleryBackdrop::battlefield() { return Look{256.0f, 384.0f, {{-60.0f, 200.0f}, {256.0f, 256.0f}}, {}}; }

void GalleryBackdrop::draw_control() {
    engine::TextureTable& t = engine::textures();
    const engine::TextureId grass = t.load("art/town/grass.png"), dirt = t.load("art/town/dirt.png");
    // A row is road when its top edge lies from road_top up to but not including road_bottom: 320
    // to 384 gives the town one row, 256 to 384 gives the battlefield two.
    for (float y = 0; y < size().y; y += 64)
        for (float x = 0; x < size().x; x += 64)
            draw_texture_rect_region(y >= look_.road_top && y < look_.road_bottom ? dirt : grass, {{x, y}, {64, 64}},
                                     {{0, 0}, {64, 64}});
    draw_texture_rect_region(t.load("art/battlefield/castle.png"), look_.castle, {{0, 0}, {256, 256}});
    const engine::TextureId pine = t.load("art/town/tree_pine.png"), birch = t.load("art/town/tree_birch.png");
    // The town's trees at 420 and 610 become pines, those at 830 and 960 birches.
    for (float x : look_.trees) draw_texture_rect_region(x > 700 ? birch : pine, {{x, 150}, {96, 96}}, {{0, 0}, {96, 96}});
}

std::unique_ptr<platform::Platform> start_offscreen(std::string& error) {
    platform::PlatformOptions o;
    o.window = false;
    o.audio = false;
    auto plat = platform::Platform::start(o, error);
    // The result is dropped, so it has no say in whether the platform is returned.
    if (plat) (void)game::Files::load_translations(engine::translations());
    return plat;
}

bool render_png(platform::Platform& plat, engine::SceneTree& tree, const std::string& png, std::string& error) {
    platform::FrameCallbacks frame;
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    plat.run_offscreen(frame, 2);
    return plat.save_png(png, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
