/*
 * Starts the platform without a window or sound, draws three frames of the showcase scene and
 * saves them as a PNG. While the Platform lives, the engine's shared font metrics are a
 * FontLibrary; once the inner scope has destroyed it, the headless metrics must be back and audio
 * must have no output. The picture is read from disk only after that.
 */
#include "platform/platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_device.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/render/canvas_collector.hpp"
#include "platform/font_library.hpp"
#include "platform/showcase_scene.hpp"

namespace platform {
namespace {

TEST(PlatformOffscreen, RendersTheShowcaseToAPngAndPutsTheEngineDefaultsBack) {
    const auto file = std::filesystem::temp_directory_path() / ("tolvane_shot_" + std::to_string(::getpid()) + ".png");
    {
        PlatformOptions o;
        o.window = false;
        o.audio = false;
        std::string error;
        auto plat = Platform::start(o, error);
        ASSERT_TRUE(plat) << error;
        // The cast tells which implementation is installed now.
        EXPECT_NE(dynamic_cast<FontLibrary*>(&engine::font_metrics()), nullptr);

        engine::SceneTree tree;
        std::vector<GeneratedImage> images;
        tree.change_scene(make_showcase_scene(images));
        // The scene's generated pictures have no file to load, so their pixels are handed over
        // before the first frame.
        for (const auto& img : images)
            ASSERT_TRUE(plat->renderer().set_texture_pixels(img.id, img.rgba.data(), img.width, img.height));
        FrameCallbacks frame;
        int steps = 0;
        frame.step = [&](double dt) {
            ++steps;
            tree.step(dt);
        };
        engine::CanvasCollector collector;
        // Collects the tree anew for each frame, after step has advanced it.
        frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
        plat->run_offscreen(frame, 3);
        EXPECT_EQ(steps, 3);
        EXPECT_GT(plat->renderer().stats().items, 100);
        // Offscreen frames draw in software, where a batch costs nothing (the renderer's tests
        // hold the GPU path to its batching).
        EXPECT_TRUE(plat->renderer().draws_in_software());
        EXPECT_GT(plat->renderer().stats().blits, 100);
        ASSERT_TRUE(plat->save_png(file.string(), error)) << error;
        EXPECT_FALSE(plat->save_png("/no/such/folder/x.png", error));
        EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
    }
    EXPECT_NE(dynamic_cast<engine::HeadlessFontMetrics*>(&engine::font_metrics()), nullptr);
    EXPECT_FALSE(engine::audio().has_output());

    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    // No size was set in the options, so this is the default.
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 576);
    SDL_FreeSurface(png);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform
