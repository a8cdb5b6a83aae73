/*
 * Checks how a window of some size shows the fixed 1080×576 design: the scale, the rectangle it
 * fills and the mapping of points both ways. Each test sets the window size on a fresh viewport
 * and reads the derived values from it.
 */
#include "engine/render/viewport.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct LetterboxCase {
    Vec2 window;
    float scale;
    Rect2 content;
};
}  // namespace

TEST(Viewport, KeepAspectFitsTheDesignAndCentresIt) {
    // The smaller of the two ratios wins and the spare room is halved. For 540×400 these are 0.5
    // and about 0.69, so the picture is 288 high and (400 - 288) / 2 = 56 is left above it.
    const LetterboxCase cases[] = {
        {{1080, 576}, 1.0f, {0, 0, 1080, 576}},
        {{2160, 1152}, 2.0f, {0, 0, 2160, 1152}},
        {{1080, 776}, 1.0f, {0, 100, 1080, 576}},    // bars above and below
        {{1280, 576}, 1.0f, {100, 0, 1080, 576}},    // bars left and right
        {{540, 400}, 0.5f, {0, 56, 540, 288}},       // smaller than the design
    };
    for (const auto& c : cases) {
        Viewport v;
        v.window_size = c.window;
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(v.content_rect(), c.content) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(v.to_window({0, 0}), c.content.position);
        EXPECT_EQ(v.to_window(v.design_size), c.content.end());
    }
}

TEST(Viewport, InputMapsBackToDesignPixels) {
    Viewport v;
    v.window_size = {1920, 1200};  // scale 16/9, bars of 88 px above and below
    const Vec2 points[] = {{0, 0}, {540, 288}, {1079, 575}, {12.5f, 400.25f}};
    for (Vec2 p : points) {
        const Vec2 back = v.to_design(v.to_window(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // y 40 falls within the 88 px bar at the top. The window's middle, y 600, lies in the picture
    // and maps to the design's middle, 288.
    EXPECT_FALSE(v.window_point_in_content({960, 40}));
    EXPECT_TRUE(v.window_point_in_content({960, 600}));
    EXPECT_NEAR(v.to_design({960, 600}).y, 288.0f, 1e-3f);
}

TEST(Viewport, DisabledStretchIsOneToOneFromTheCorner) {
    Viewport v;
    v.stretch = StretchMode::Disabled;
    v.window_size = {1920, 1080};
    EXPECT_EQ(v.content_rect(), Rect2(0, 0, 1080, 576));
    EXPECT_EQ(v.to_design({10, 20}), Vec2(10, 20));
}

TEST(Viewport, DegenerateWindowKeepsAUsableTransform) {
    Viewport v;
    v.window_size = {0, 0};  // minimised
    // A window without size would give a scale of 0, which cannot be undone when mapping back, so
    // the scale falls back to 1.
    EXPECT_FLOAT_EQ(v.scale(), 1.0f);
    const Vec2 p = v.to_design(v.to_window({5, 5}));
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
}
