#include "platform/software_canvas.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace platform {
namespace {

using engine::BlendMode;

class SoftwareCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(canvas.begin(surface));
        canvas.clear(0, 0, 64, 64, {0, 0, 0, 255});
    }
    void TearDown() override {
        canvas.end();
        SDL_FreeSurface(surface);
    }
    int red(int x, int y) const {
        return (static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] >> 16) & 255;
    }
    // The distinct red values inside [x0, x1) x [y0, y1).
    std::set<int> reds(int x0, int y0, int x1, int y1) const {
        std::set<int> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.insert(red(x, y));
        return out;
    }
    static SDL_Vertex vertex(float x, float y, Uint8 alpha = 128) { return {{x, y}, {255, 255, 255, alpha}, {0, 0}}; }

    SDL_Surface* surface = nullptr;
    SoftwareCanvas canvas;
};

// Half-transparent white over black shows the fill rule: a pixel drawn twice comes out brighter,
// one left out stays black.
TEST_F(SoftwareCanvasTest, TrianglesSharingEdgesCoverEachPixelOnce) {
    // A fan of 16 triangles about an off-grid centre: many shared edges at odd slopes.
    std::vector<SDL_Vertex> v{vertex(32.3f, 31.7f)};
    std::vector<int> idx;
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * i / 16, r = 24;
        v.push_back(vertex(32.3f + r * std::cos(a), 31.7f + r * std::sin(a)));
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 16});
    }
    canvas.triangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), nullptr,
                     BlendMode::Mix);
    EXPECT_EQ(reds(20, 20, 44, 44), std::set<int>{128});
}

TEST_F(SoftwareCanvasTest, QuadsMeetingAtFractionalEdgesTileWithoutSeams) {
    const Rgba8 half{255, 255, 255, 128};
    canvas.fill_rect(10, 10.4f, 20.3f, 30, half, BlendMode::Mix);
    canvas.fill_rect(20.3f, 10.4f, 30.7f, 30, half, BlendMode::Mix);
    // And a triangle pair beside them, sharing the quads' right edge.
    const SDL_Vertex v[] = {vertex(30.7f, 10.4f), vertex(40, 10.4f), vertex(40, 30), vertex(30.7f, 30)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    canvas.triangles(v, 4, idx, 6, nullptr, BlendMode::Mix);
    EXPECT_EQ(reds(10, 10, 40, 30), std::set<int>{128});
    EXPECT_EQ(red(9, 15), 0);
    EXPECT_EQ(red(40, 15), 0);
    EXPECT_EQ(red(15, 30), 0);
}

TEST_F(SoftwareCanvasTest, ClipAndWildCoordinatesStayInside) {
    canvas.set_clip(8, 8, 24, 24);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    canvas.fill_rect(-1e30f, -1e30f, 1e30f, 1e30f, {255, 255, 255, 255}, BlendMode::Mix);
    const SDL_Vertex v[] = {vertex(nan, 3), vertex(inf, -inf), vertex(1e20f, 5e19f)};
    const int idx[] = {0, 1, 2, 0, 7, 1};  // the second triangle names a vertex that is not there
    canvas.triangles(v, 3, idx, 6, nullptr, BlendMode::Add);
    const std::uint32_t texel = 0xFFFFFFFFu;
    const PixelSource one{&texel, 1, 1, 1};
    canvas.blit(one, 0, 0, 1, 1, -inf, nan, 1e9f, 1e9f, {255, 255, 255, 255}, BlendMode::Mix);
    EXPECT_EQ(reds(8, 8, 24, 24), std::set<int>{255});
    EXPECT_EQ(red(7, 10), 0);
    EXPECT_EQ(red(24, 10), 0);
    EXPECT_EQ(red(10, 24), 0);
}

// Opaque gradients overwrite without a blend; they must land on exactly the pixels the general
// path gives. An opaque premultiplied draw is the same overwrite through that general path.
TEST(SoftwareCanvas, OpaqueGradientsMatchTheGeneralPathPixelForPixel) {
    struct Format {
        Uint32 sdl;
        const char* name;
    } formats[] = {{SDL_PIXELFORMAT_ARGB8888, "argb"}, {SDL_PIXELFORMAT_XRGB8888, "xrgb"}, {SDL_PIXELFORMAT_ABGR8888, "abgr"}};
    // Sky-like quads, a steep sliver and colours that run past the ends (clamped per channel).
    const std::vector<SDL_Vertex> v{
        {{-3.5f, 0}, {10, 40, 200, 255}, {0, 0}},      {{203.2f, 0}, {10, 40, 200, 255}, {0, 0}},
        {{203.2f, 61.7f}, {250, 120, 30, 255}, {0, 0}}, {{-3.5f, 61.7f}, {250, 120, 30, 255}, {0, 0}},
        {{7.25f, 50}, {0, 255, 0, 255}, {0, 0}},        {{190.6f, 99.9f}, {255, 0, 255, 255}, {0, 0}},
        {{11.1f, 99.5f}, {1, 2, 3, 255}, {0, 0}},
    };
    const std::vector<int> idx{0, 1, 2, 0, 2, 3, 4, 5, 6};
    for (const Format& f : formats) {
        std::vector<Uint32> pixels[2];
        const BlendMode modes[2] = {BlendMode::Mix, BlendMode::Premultiplied};
        for (int k = 0; k < 2; ++k) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, f.sdl);
            ASSERT_NE(surface, nullptr);
            SoftwareCanvas canvas;
            ASSERT_TRUE(canvas.begin(surface));
            canvas.clear(0, 0, 200, 100, {9, 9, 9, 255});
            canvas.triangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), nullptr,
                             modes[k]);
            canvas.end();
            const auto* p = static_cast<const Uint32*>(surface->pixels);
            for (int y = 0; y < 100; ++y) pixels[k].insert(pixels[k].end(), p + y * (surface->pitch / 4), p + y * (surface->pitch / 4) + 200);
            SDL_FreeSurface(surface);
        }
        EXPECT_EQ(pixels[0], pixels[1]) << f.name;
    }
}

TEST(SoftwareCanvas, AcceptsOnlyThirtyTwoBitTargetsWithByteChannels) {
    struct Case {
        Uint32 format;
        bool ok;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, true}, {SDL_PIXELFORMAT_RGB888, true},       {SDL_PIXELFORMAT_ABGR8888, true},
        {SDL_PIXELFORMAT_RGB565, false},  {SDL_PIXELFORMAT_ARGB2101010, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, SDL_BITSPERPIXEL(c.format), c.format);
        ASSERT_NE(s, nullptr) << SDL_GetPixelFormatName(c.format);
        SoftwareCanvas canvas;
        EXPECT_EQ(canvas.begin(s), c.ok) << SDL_GetPixelFormatName(c.format);
        if (c.ok) {
            // Channels land where the format keeps them.
            canvas.clear(0, 0, 4, 4, {0, 0, 0, 255});
            canvas.fill_rect(0, 0, 4, 4, {10, 20, 30, 255}, BlendMode::Mix);
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[0], s->format, &r, &g, &b);
            EXPECT_EQ(r, 10);
            EXPECT_EQ(g, 20);
            EXPECT_EQ(b, 30);
        }
        canvas.end();
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace platform
