/*
 * Draws small hand-made draw lists into a surface and reads pixels back to pin down what Renderer
 * puts on the screen. Most tests run on both the software canvas and SDL geometry with the same
 * expected colours; draw calls are counted only on the geometry path. A test fills the list, calls
 * target.draw, which sorts it and then renders, and compares single pixels with near(), which
 * allows 6 a channel by default and ignores alpha. Texture ids are shared by the whole process,
 * but pixels are uploaded to one renderer at a time.
 */
#include "platform/renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/canvas_item.hpp"
#include "platform/render_target.hpp"
#include "engine/io/error_capture.hpp"

namespace platform {
namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect2;
using engine::Transform2D;
using engine::Vec2;
using testing::item;
using testing::Path;
using testing::near;
using testing::RenderTarget;
using testing::Rgba;

// RenderTarget clears the design area to black and the bars to blue, so kBlack usually means that
// nothing was drawn there, and in the letterbox tests kBlue means a bar.
constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
               kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255}, kMagenta{255, 0, 255, 255};

// A texture whose left half is red and right half blue, uploaded as generated pixels.
engine::TextureId two_tone(Renderer& r, const char* name, int w = 8, int h = 8) {
    // The table only hands out an id for the name and size. The pixels go to the renderer given
    // here, and another renderer needs its own upload.
    const engine::TextureId id = engine::textures().add_generated(name, w, h);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // At the default width of 8, columns 0 to 3 are red and 4 to 7 blue, so the seam is in
            // the middle of whatever size the picture is drawn at.
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
        }
    EXPECT_TRUE(r.set_texture_pixels(id, px.data(), w, h));
    return id;
}

// The rect starts at the origin and the position is in the transform, so a test can replace the
// transform without touching the size. An empty src means the whole picture.
DrawItem sprite(engine::TextureId tex, Vec2 at, Vec2 size, Color tint = {1, 1, 1, 1}, Rect2 src = {}) {
    DrawItem it = item(DrawKind::TextureRect, {0, 0, size.x, size.y}, tint);
    it.texture = tex;
    it.src = src;
    it.xform = Transform2D::translation(at);
    return it;
}

// Every pixel test runs on both ways of drawing, which must agree.
class RendererTest : public ::testing::TestWithParam<Path> {
protected:
    // The surface is as large as the design, so design coordinates are pixel coordinates. Each
    // test gets a new target, so kept copies and counts start from nothing.
    RenderTarget target{200, 100, {200, 100}, GetParam()};
    DrawList list;
};

// What only the GPU path has: batches.
class GeometryRendererTest : public ::testing::Test {
protected:
    RenderTarget target{200, 100, {200, 100}, Path::Geometry};
    DrawList list;
};

TEST_P(RendererTest, SpriteLandsAtItsPositionWithItsTint) {
    const auto tex = two_tone(*target.renderer, "test/sprite_pos");
    list.items.push_back(sprite(tex, {40, 20}, {32, 32}, {1, 1, 1, 1}));
    list.items.push_back(sprite(tex, {120, 20}, {32, 32}, {0.5f, 1, 1, 1}));  // red halved by the tint
    target.draw(list);
    // The first sprite covers x 40 to 71 and y 20 to 51, with the seam at 56. Probes at 39, 73 and
    // row 53 lie just outside it.
    EXPECT_TRUE(near(target.at(44, 30), kRed));
    EXPECT_TRUE(near(target.at(68, 30), kBlue));
    EXPECT_TRUE(near(target.at(39, 30), kBlack));
    EXPECT_TRUE(near(target.at(73, 30), kBlack));
    EXPECT_TRUE(near(target.at(40, 53), kBlack));
    // Half of 255 is 127.5, hence 128 for the tinted red.
    EXPECT_TRUE(near(target.at(124, 30), {128, 0, 0, 255}));
}

TEST_P(RendererTest, SourceRegionsAndFlips) {
    const auto tex = two_tone(*target.renderer, "test/sprite_src");
    // The square is drawn over x 20 to 59, so the probes at 25 and 55 fall on either side of the
    // seam at 40. Flipping upside down must leave both colours where they are, since the halves
    // lie side by side.
    struct Case {
        const char* what;
        Rect2 src;
        std::uint8_t flags;
        Rgba left, right;
    } cases[] = {
        {"whole", {}, 0, kRed, kBlue},
        {"right half only", {4, 0, 4, 8}, 0, kBlue, kBlue},
        {"flipped across", {}, engine::kDrawFlipH, kBlue, kRed},
        {"flipped upside down", {}, engine::kDrawFlipV, kRed, kBlue},
    };
    for (const Case& c : cases) {
        list.clear();
        DrawItem s = sprite(tex, {20, 20}, {40, 40}, {1, 1, 1, 1}, c.src);
        s.flags = c.flags;
        list.items.push_back(s);
        target.draw(list);
        EXPECT_TRUE(near(target.at(25, 40), c.left)) << c.what;
        EXPECT_TRUE(near(target.at(55, 40), c.right)) << c.what;
    }
}

TEST_P(RendererTest, HigherZAndLaterLayersDrawOnTop) {
    // Pushed in the wrong order on purpose: the sort by layer, then z, decides.
    list.items.push_back(item(DrawKind::Rect, {10, 10, 60, 60}, {0, 1, 0, 1}, /*z=*/5, /*layer=*/1));
    list.items.push_back(item(DrawKind::Rect, {10, 10, 60, 60}, {0, 0, 1, 1}, /*z=*/100, /*layer=*/0));
    list.items.push_back(item(DrawKind::Rect, {100, 10, 60, 60}, {1, 0, 0, 1}, /*z=*/3));
    list.items.push_back(item(DrawKind::Rect, {100, 10, 60, 60}, {0, 0, 1, 1}, /*z=*/-3));
    target.draw(list);
    EXPECT_TRUE(near(target.at(40, 40), kGreen));  // layer 1 beats z 100 on layer 0
    EXPECT_TRUE(near(target.at(130, 40), kRed));
}

TEST_P(RendererTest, CanvasItemsDrawThroughTheirTransformAndModulate) {
    struct Square : engine::CanvasItem {
        void draw() override { draw_rect({0, 0, 10, 10}, {1, 1, 1, 1}); }
    } ci;
    const DrawList& own = ci.draw_cache();
    // A scale of (3, 2) takes the 10x10 square to x 50 to 80 and y 30 to 50. The probes sit just
    // inside two corners and just past the right and bottom edges. White times the modulate (1, 1,
    // 0) gives yellow.
    const Transform2D xf = Transform2D::make(0, {50, 30}, {3, 2});
    list.append(own, xf, Color{1, 1, 0, 1}, 0, 0, 0);
    target.draw(list);
    EXPECT_TRUE(near(target.at(51, 31), kYellow)) << target.at(51, 31);
    EXPECT_TRUE(near(target.at(78, 48), kYellow));
    EXPECT_TRUE(near(target.at(81, 40), kBlack));
    EXPECT_TRUE(near(target.at(60, 51), kBlack));
}

TEST(RendererLetterbox, DesignKeepsItsAspectWithBarsOnTheSpareSides) {
    // The scale is the smaller of the two ratios. At 400x100 that is min(2, 1) = 1, which leaves
    // 200 spare pixels, so the design starts at x = 100. At 400x200 both ratios are 2 and nothing
    // is left over.
    struct Case {
        int w, h;
        // With no bars this pixel belongs to the red rectangle in the design's corner, so that
        // case expects red.
        Rgba bar_probe_left;  // pixel at (1, 1)
        int rect_x, rect_y, scale;
    } cases[] = {
        {400, 100, kBlue, 100, 0, 1},  // wider: bars left and right
        {200, 200, kBlue, 0, 50, 1},   // taller: bars top and bottom
        {400, 200, kRed, 0, 0, 2},     // same aspect, twice the size: no bars
    };
    for (const Case& c : cases)
        for (Path path : {Path::Canvas, Path::Geometry}) {
            RenderTarget t(c.w, c.h, {200, 100}, path);
            DrawList l;
            l.items.push_back(item(DrawKind::Rect, {0, 0, 20, 10}, {1, 0, 0, 1}));
            // Reaches 30 units past the right and the bottom edge, which puts it right under the
            // bar probes below: without clipping they would be green.
            l.items.push_back(item(DrawKind::Rect, {190, 90, 40, 40}, {0, 1, 0, 1}));  // spills past the design edge
            t.draw(l);
            EXPECT_TRUE(near(t.at(1, 1), c.bar_probe_left)) << c.w << "x" << c.h;
            EXPECT_TRUE(near(t.at(c.rect_x + 1, c.rect_y + 1), kRed)) << c.w << "x" << c.h;
            EXPECT_TRUE(near(t.at(c.rect_x + 20 * c.scale - 2, c.rect_y + 10 * c.scale - 2), kRed));
            // Just past the rectangle there must be the design's own background, not the bar
            // colour.
            EXPECT_TRUE(near(t.at(c.rect_x + 20 * c.scale + 1, c.rect_y + 1), kBlack));
            // Nothing is drawn into the bars, even by items that reach past the design area.
            const int right_bar_x = c.rect_x + 200 * c.scale + 1;
            // Only sizes with a bar on this side have such a pixel. at() does not check its
            // coordinates, so the probe has to stay on the surface.
            if (right_bar_x < c.w) {
                EXPECT_TRUE(near(t.at(right_bar_x, c.rect_y + 95 * c.scale), kBlue));
            }
            const int bottom_bar_y = c.rect_y + 100 * c.scale + 1;
            if (bottom_bar_y < c.h) {
                EXPECT_TRUE(near(t.at(c.rect_x + 195 * c.scale, bottom_bar_y), kBlue));
            }
        }
}

TEST(RendererLetterbox, InputThroughTheViewportLandsWhereTheItemWasDrawn) {
    // Odd sizes put the centred design half a pixel off the grid; drawing snaps the bars to whole
    // pixels, and input may be off by no more than that.
    for (engine::Vec2i size : {engine::Vec2i{400, 100}, {401, 100}, {200, 201}, {333, 250}, {150, 75}}) {
        // At 401x100 the scale is 1 and 201 pixels are spare, so the design would start at 100.5.
        RenderTarget t(size.x, size.y, {200, 100});
        // ink() counts any pixel bright enough, and blue bars would be counted too. Black ones
        // leave the white square as the only ink.
        t.renderer->bar_color = {0, 0, 0, 1};
        DrawList l;
        l.items.push_back(item(DrawKind::Rect, {50, 20, 10, 10}, {1, 1, 1, 1}));
        t.draw(l);
        const SDL_Rect ink = t.ink();
        ASSERT_GT(ink.w, 0) << size.x << "x" << size.y;
        const engine::Viewport v = t.renderer->viewport();
        // Pixel centres are used: the first inked pixel covers ink.x to ink.x + 1, so its centre
        // is half a pixel in, and the last one is taken the same way from the far edge.
        const Vec2 first = v.to_design({ink.x + 0.5f, ink.y + 0.5f});
        const Vec2 last = v.to_design({ink.x + ink.w - 0.5f, ink.y + ink.h - 0.5f});
        // Divided by the scale because the slack is in screen pixels while the comparison is in
        // design units: at 150x75 the scale is 0.75 and the slack 2 units.
        const float slack = 1.5f / v.scale();  // a pixel centre inside the edge, plus the snap
        EXPECT_NEAR(first.x, 50, slack) << size.x << "x" << size.y;
        EXPECT_NEAR(first.y, 20, slack) << size.x << "x" << size.y;
        EXPECT_NEAR(last.x, 60, slack) << size.x << "x" << size.y;
        EXPECT_NEAR(last.y, 30, slack) << size.x << "x" << size.y;
    }
}

TEST_P(RendererTest, TextInkStaysInsideTheMeasuredBox) {
    // H stands flat on the baseline with nothing below it, so the bottom of the ink can be
    // compared exactly.
    const std::string text = "HHHH";
    DrawItem it = item(DrawKind::Text, {}, {1, 1, 1, 1});
    it.font_size = 20;
    // For text, a is the start of the baseline, not a corner of the box.
    it.a = {30, 60};
    it.data_offset = 0;
    it.data_count = static_cast<std::uint32_t>(text.size());
    list.text = text;
    list.items.push_back(it);
    target.draw(list);
    const SDL_Rect ink = target.ink();
    const float width = target.fonts->text_width(0, 20, text);
    const float ascent = target.fonts->ascent(0, 20);
    ASSERT_GT(ink.w, 0);
    EXPECT_GE(ink.x, 30);
    EXPECT_LE(ink.x, 33);                      // H has a small left bearing
    EXPECT_LE(ink.x + ink.w, 30 + width + 1);  // and ends within the advance
    EXPECT_GE(ink.x + ink.w, 30 + width - 4);
    EXPECT_EQ(ink.y + ink.h, 60);              // sits on the baseline
    EXPECT_GE(ink.y, 60 - ascent);
}

TEST_P(RendererTest, OutlinedTextGrowsByTheOutlineInItsColour) {
    auto draw = [&](float outline) {
        list.clear();
        list.text = "O";
        DrawItem it = item(DrawKind::Text, {}, {1, 1, 1, 1});
        it.font_size = 40;
        it.a = {60, 70};
        it.data_count = 1;
        it.outline = outline;
        it.outline_color = {1, 0, 0, 1};
        list.items.push_back(it);
        target.draw(list);
        return target.ink();
    };
    // An outline of 3 adds 3 on each side: the box starts 3 earlier both ways and is 6 wider and 6
    // higher. A pixel or two is allowed for soft edges.
    const SDL_Rect plain = draw(0), outlined = draw(3);
    EXPECT_NEAR(outlined.x, plain.x - 3, 1);
    EXPECT_NEAR(outlined.y, plain.y - 3, 1);
    EXPECT_NEAR(outlined.w, plain.w + 6, 2);
    EXPECT_NEAR(outlined.h, plain.h + 6, 2);
    // The rim is the outline colour, the stroke inside it the text colour.
    const int mid_y = plain.y + plain.h / 2;
    EXPECT_TRUE(near(target.at(outlined.x + 1, mid_y), kRed, 60));
    // Walks from the plain letter's left edge towards its middle until it meets the white stroke.
    // Reaching the middle means that the outline covered the letter.
    int x = plain.x;
    while (x < plain.x + plain.w / 2 && !near(target.at(x, mid_y), kWhite, 30)) ++x;
    EXPECT_LT(x, plain.x + plain.w / 2) << "no white stroke inside the outline";
}

TEST(RendererGlyphSize, ExactAtTheScreensScaleSharedWhileScaled) {
    // While the text's scale equals the screen's, the size is simply rounded: 15 * 1.5 = 22.5
    // gives 23. Below the screen's scale it is the size at full scale. Above it, the factor goes
    // up to the next power of 2^(1/4): 1.18 fits under 1.189, giving 19, but 1.2 needs 1.414,
    // giving 23. The last case would be 1600 and stops at 512.
    struct Case {
        int size;
        float scale, screen;
        int want;
    } cases[] = {
        {16, 1.0f, 1.0f, 16},   {16, 2.0f, 2.0f, 32},  {15, 1.5f, 1.5f, 23},  // the screen's own: exact
        {16, 0.3f, 1.0f, 16},   {16, 0.97f, 1.0f, 16}, {16, 1.0f, 2.0f, 32},  // smaller: the full size
        {16, 1.05f, 1.0f, 19},  {16, 1.18f, 1.0f, 19}, {16, 1.2f, 1.0f, 23},  // larger: 2^(1/4) steps
        {16, 2.0f, 1.0f, 32},   {400, 4.0f, 1.0f, 512},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::glyph_pixel_size(c.size, c.scale, c.screen), c.want)
            << c.size << " at " << c.scale << " on a screen of " << c.screen;
}

// A popup scaling in and out draws its text at a new scale every frame: the glyphs made for it
// are a few sizes, not one set a frame, and the text still shrinks and grows with it.
TEST_P(RendererTest, TextScalingInAndOutReusesAFewGlyphSizes) {
    auto draw = [&](float scale) {
        list.clear();
        list.text = "Wave 12";
        DrawItem it = item(DrawKind::Text, {}, {1, 1, 1, 1});
        it.font_size = 20;
        // The text starts at the transform's origin, so it scales about the left end of its
        // baseline and stays in view.
        it.a = {0, 0};
        it.data_count = static_cast<std::uint32_t>(list.text.size());
        it.xform = Transform2D::make(0, {20, 60}, {scale, scale});
        list.items.push_back(it);
        target.draw(list);
        return target.ink();
    };
    const SDL_Rect full = draw(1.0f);
    // The number of glyphs that one size of this text needs, as the unit for the limit below.
    const int at_full = target.renderer->glyph_count();
    ASSERT_GT(full.w, 0);
    for (int f = 0; f <= 40; ++f) draw(0.1f + 0.03f * static_cast<float>(f));  // 0.1 to 1.3 and back
    for (int f = 40; f >= 0; --f) draw(0.1f + 0.03f * static_cast<float>(f));
    // Scales up to 1 share the full size. Those up to 1.189 and those up to 1.3 take one step
    // each, so there are three sizes in all. One set for every scale would be about forty times
    // at_full.
    EXPECT_LE(target.renderer->glyph_count(), at_full * 3) << "two more sizes (past 1) for 80 scales";
    const SDL_Rect half = draw(0.5f);
    EXPECT_NEAR(half.w, full.w * 0.5, 2);
    EXPECT_NEAR(half.h, full.h * 0.5, 2);
    // 1.25 lies inside a step already made, so those glyphs are drawn slightly reduced and the
    // width must still follow the scale.
    const SDL_Rect grown = draw(1.25f);
    EXPECT_NEAR(grown.w, full.w * 1.25, 2);
    // Back at scale 1 the width must be exactly the first one, with nothing left over from the
    // larger sizes.
    EXPECT_EQ(draw(1.0f).w, full.w);
}

TEST_P(RendererTest, MissingImagesDrawAMagentaBox) {
    // What was captured is not checked: the second drawing path may run in the same process, where
    // the report has already been made.
    ErrorCapture capture;  // the bad input below may be reported (once a process)
    // The id is usable although the file does not exist; the failure only shows once the picture
    // is drawn.
    const auto missing = engine::textures().load("no/such/image.png");
    list.items.push_back(sprite(missing, {10, 10}, {20, 20}));
    DrawItem nine = item(DrawKind::NinePatch, {100, 10, 30, 30}, {1, 1, 1, 1});
    nine.texture = missing;
    list.items.push_back(nine);
    target.draw(list);
    EXPECT_TRUE(near(target.at(20, 20), kMagenta));
    EXPECT_TRUE(near(target.at(115, 25), kMagenta));
}

TEST_P(RendererTest, ClipKeepsLaterItemsInsideItsRect) {
    DrawItem push = item(DrawKind::ClipPush, {20, 20, 40, 40}, {});
    list.items.push_back(push);
    list.items.push_back(item(DrawKind::Rect, {0, 0, 200, 100}, {0, 1, 0, 1}));
    list.items.push_back(item(DrawKind::ClipPop, {}, {}));
    list.items.push_back(item(DrawKind::Rect, {150, 0, 10, 10}, {1, 0, 0, 1}));
    list.items.push_back(item(DrawKind::ClipPop, {}, {}));  // unmatched: ignored
    // All items share a layer and a z, so order alone keeps the push, the clipped items and the
    // pop in sequence when draw sorts the list.
    for (std::uint32_t i = 0; i < list.items.size(); ++i) list.items[i].order = i;
    target.draw(list);
    // The green rectangle covers the whole view but may only show in x and y from 20 to 60.
    EXPECT_TRUE(near(target.at(30, 30), kGreen));
    EXPECT_TRUE(near(target.at(10, 10), kBlack));
    EXPECT_TRUE(near(target.at(70, 30), kBlack));
    EXPECT_TRUE(near(target.at(155, 5), kRed));  // after the pop, the whole view again
}

TEST_P(RendererTest, BlendModes) {
    // Each top colour is laid over full green. Mix at half alpha keeps half of both, 128 and 128.
    // Add gives red plus green. Multiply leaves nothing, since no channel is present in both.
    struct Case {
        engine::BlendMode mode;
        Color top;
        Rgba want;
    } cases[] = {
        {engine::BlendMode::Mix, {1, 0, 0, 0.5f}, {128, 128, 0, 255}},
        {engine::BlendMode::Add, {1, 0, 0, 1}, kYellow},
        {engine::BlendMode::Multiply, {1, 0, 0, 1}, kBlack},
    };
    for (const Case& c : cases) {
        list.clear();
        list.items.push_back(item(DrawKind::Rect, {10, 10, 50, 50}, {0, 1, 0, 1}));
        DrawItem top = item(DrawKind::Rect, {10, 10, 50, 50}, c.top);
        top.blend = c.mode;
        // Both rectangles have the same z, so this keeps the blended one second.
        top.order = 1;
        list.items.push_back(top);
        target.draw(list);
        EXPECT_TRUE(near(target.at(30, 30), c.want, 8)) << static_cast<int>(c.mode) << target.at(30, 30);
    }
}

TEST_P(RendererTest, ShapesFillWhatTheyCover) {
    // An L-shaped (concave) polygon: its notch stays empty.
    DrawItem poly = item(DrawKind::Polygon, {}, {1, 1, 1, 1});
    // The corners run around the outline. The notch is the square from (30, 30) to (60, 60),
    // probed at its middle.
    list.points = {{10, 10}, {60, 10}, {60, 30}, {30, 30}, {30, 60}, {10, 60}};
    // One colour for each point. The item itself is white, so the green that is expected comes
    // from here.
    list.point_colors.assign(list.points.size(), {0, 1, 0, 1});
    poly.data_count = static_cast<std::uint32_t>(list.points.size());
    list.items.push_back(poly);
    DrawItem circle = item(DrawKind::Circle, {}, {1, 0, 0, 1});
    circle.a = {120, 50};
    circle.radius = 20;
    list.items.push_back(circle);
    DrawItem ring = circle;
    ring.a = {170, 50};
    ring.radius = 15;
    // Clearing the flags turns the copied disc into an outline, whose thickness is width.
    ring.flags = 0;
    ring.width = 4;
    list.items.push_back(ring);
    target.draw(list);
    EXPECT_TRUE(near(target.at(20, 50), kGreen));
    EXPECT_TRUE(near(target.at(50, 20), kGreen));
    EXPECT_TRUE(near(target.at(45, 45), kBlack));
    EXPECT_TRUE(near(target.at(120, 50), kRed));
    // 18 above the centre, inside the radius of 20; the next probe is 23 above it and outside.
    EXPECT_TRUE(near(target.at(120, 32), kRed));
    EXPECT_TRUE(near(target.at(120, 27), kBlack));
    // The ring's radius of 15 puts the stroke at x = 185, and its outer pixels may be partly
    // covered, hence the wide tolerance.
    EXPECT_TRUE(near(target.at(185, 50), kRed, 40));  // on the ring
    EXPECT_TRUE(near(target.at(170, 50), kBlack));    // its hole
}

TEST_P(RendererTest, AntialiasedPolylineIsSolidInsideAndSoftAtTheEdge) {
    DrawItem line = item(DrawKind::Polyline, {}, {1, 1, 1, 1});
    // Edges off the pixel grid, so they cut pixels: a 6-wide line on whole pixels covers them whole.
    list.points = {{20, 50.25f}, {100, 50.25f}, {180, 20}};
    line.data_count = 3;
    line.width = 6;
    line.flags = engine::kDrawAntialiased;
    list.items.push_back(line);
    target.draw(list);
    // Three either side of 50.25 covers 47.25 to 53.25, so rows 48 to 51 are covered whole, and
    // rows 45 and 55 not at all.
    for (int y = 48; y <= 51; ++y) EXPECT_TRUE(near(target.at(60, y), kWhite)) << y << target.at(60, y);
    EXPECT_TRUE(near(target.at(60, 45), kBlack));
    EXPECT_TRUE(near(target.at(60, 55), kBlack));
    int soft = 0;
    // Rows 47 and 53 are cut by the edges. One soft row is enough, since the two drawing paths
    // need not soften the same ones.
    for (int y : {46, 47, 52, 53}) soft += target.at(60, y).r > 0 && target.at(60, y).r < 255;
    EXPECT_GE(soft, 1) << "no partly covered pixel at the line's edges";
    // On the line from (100, 50.25) to (180, 20), x = 140 is at a height of about 35.
    EXPECT_TRUE(near(target.at(140, 35), kWhite, 40));  // the second segment, past the join
}

TEST_P(RendererTest, NinePatchKeepsItsCornersAndStretchesTheMiddle) {
    // 12x12 source: 4-pixel red border around a green centre.
    const engine::TextureId id = engine::textures().add_generated("test/nine", 12, 12);
    std::vector<std::uint8_t> px(12 * 12 * 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool border = x < 4 || y < 4 || x >= 8 || y >= 8;
            std::uint8_t* p = &px[(y * 12 + x) * 4];
            p[0] = border ? 255 : 0, p[1] = border ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    ASSERT_TRUE(target.renderer->set_texture_pixels(id, px.data(), 12, 12));
    // Ten times the width of the source and five times its height. Plain stretching would make the
    // side borders 40 wide, and the probe at x = 26 would be red.
    DrawItem nine = item(DrawKind::NinePatch, {20, 20, 120, 60}, {1, 1, 1, 1});
    nine.texture = id;
    for (float& m : nine.margins) m = 4;
    list.items.push_back(nine);
    target.draw(list);
    EXPECT_TRUE(near(target.at(21, 21), kRed));
    EXPECT_TRUE(near(target.at(22, 50), kRed));    // left edge stays 4 wide
    EXPECT_TRUE(near(target.at(26, 50), kGreen));  // centre starts right after it
    // Four pixels in from the right and bottom edges, which end at 140 and 80, so it lies in the
    // opposite corner.
    EXPECT_TRUE(near(target.at(136, 76), kRed));
    EXPECT_TRUE(near(target.at(80, 50), kGreen));
}

TEST_F(GeometryRendererTest, ShapesSpritesAndTextOfOnePageShareOneDrawCall) {
    const auto a = two_tone(*target.renderer, "test/batch_a"), b = two_tone(*target.renderer, "test/batch_b");
    list.text = "batch";
    // Two textures, plain shapes and glyphs alternate, so any kind that needed a texture of its
    // own would split the batch many times over.
    for (int i = 0; i < 50; ++i) {
        list.items.push_back(sprite(i % 2 ? a : b, {float(i * 3), 10}, {8, 8}));
        list.items.push_back(item(DrawKind::Rect, {float(i * 3), 40, 2, 2}, {1, 1, 1, 1}));
        DrawItem t = item(DrawKind::Text, {}, {1, 1, 1, 1});
        t.a = {float(i * 3), 80};
        t.data_count = 5;
        list.items.push_back(t);
    }
    target.draw(list);
    // One call works only because all of it sits on a single page, which the texture count
    // confirms.
    EXPECT_EQ(target.renderer->stats().draw_calls, 1);
    EXPECT_EQ(target.renderer->texture_count(), 1);
    // An additive item splits the batch: a different blend state.
    list.items[10].blend = engine::BlendMode::Add;
    // The batch before the additive item, the item itself, and the batch after it: three calls.
    target.draw(list);
    EXPECT_EQ(target.renderer->stats().draw_calls, 3);
}

TEST_P(RendererTest, ReplacedPixelsShowOnTheNextFrame) {
    const auto tex = two_tone(*target.renderer, "test/replace");
    std::vector<std::uint8_t> green(8 * 8 * 4);
    // Sets green and alpha in each pixel; red and blue stay 0 from the vector's own
    // initialisation.
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    ASSERT_TRUE(target.renderer->set_texture_pixels(tex, green.data(), 8, 8));
    list.items.push_back(sprite(tex, {10, 10}, {16, 16}));
    target.draw(list);
    EXPECT_TRUE(near(target.at(12, 12), kGreen));
    // Null pixels are refused with a false result rather than read.
    EXPECT_FALSE(target.renderer->set_texture_pixels(tex, nullptr, 8, 8));
}

TEST_P(RendererTest, MalformedItemsAreSkipped) {
    ErrorCapture capture;  // the bad input below may be reported (once a process)
    // Offsets past the list's data, a polygon of two points, a text run past the end.
    DrawItem poly = item(DrawKind::Polygon, {}, {1, 1, 1, 1});
    // The list holds two points, so a range starting at 5 lies wholly outside it.
    poly.data_offset = 5;
    poly.data_count = 4;
    DrawItem two = poly;
    two.data_offset = 0;
    // This range is inside the data, but two points enclose no area.
    two.data_count = 2;
    DrawItem line = item(DrawKind::Polyline, {}, {1, 1, 1, 1});
    line.data_count = 100;
    DrawItem text = item(DrawKind::Text, {}, {1, 1, 1, 1});
    // Starts past the end of "ab", and its length would run further still.
    text.data_offset = 3;
    text.data_count = 10;
    DrawItem unknown_tex = sprite(987654, {0, 0}, {10, 10});
    list.points = {{0, 0}, {10, 10}};
    list.text = "ab";
    list.items = {poly, two, line, text, unknown_tex};
    target.draw(list);
    // The draw has to come back and leave the view empty here.
    EXPECT_TRUE(near(target.at(50, 50), kBlack));
    EXPECT_TRUE(near(target.at(5, 5), kMagenta));  // the unknown texture shows as missing
}

// An 8x8 texture: left half (200, 100, 40) opaque, right half the same at half alpha.
engine::TextureId half_clear(Renderer& r, const char* name) {
    const engine::TextureId id = engine::textures().add_generated(name, 8, 8);
    std::vector<std::uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &px[(y * 8 + x) * 4];
            // The colour is the same in both halves and only alpha differs, so the colours are not
            // premultiplied.
            p[0] = 200, p[1] = 100, p[2] = 40, p[3] = x < 4 ? 255 : 128;
        }
    EXPECT_TRUE(r.set_texture_pixels(id, px.data(), 8, 8));
    return id;
}

TEST_P(RendererTest, TintedSpritesAtAnySize) {
    const auto tex = half_clear(*target.renderer, "test/tinted");
    // Tint (0.5, 1, 0.25) over green: opaque texels (100, 100, 10); half-clear ones mixed halfway.
    const Rgba opaque{100, 100, 10, 255}, half{50, 178, 5, 255};
    // The picture's own size, enlarged, reduced, and a size that is no whole number. With the
    // position at 10.25, none of them lines up with the pixel grid.
    for (float size : {8.0f, 40.0f, 6.0f, 20.5f}) {
        list.clear();
        list.items.push_back(item(DrawKind::Rect, {0, 0, 200, 100}, {0, 1, 0, 1}));
        DrawItem s = sprite(tex, {10.25f, 10.25f}, {size, size}, {0.5f, 1, 0.25f, 1});
        s.order = 1;
        list.items.push_back(s);
        target.draw(list);
        // Probes run along the middle row: one pixel inside each side, then just past the right
        // edge. At 40 the sprite ends at 50.25, so these are x = 11, 49 and 52.
        const int y = 10 + static_cast<int>(size / 2);
        EXPECT_TRUE(near(target.at(11, y), opaque, 8)) << size << target.at(11, y);
        // Half of (100, 100, 10) and half of green: red 50, green (100 + 255) / 2 = 178, blue 5.
        EXPECT_TRUE(near(target.at(10 + static_cast<int>(size) - 1, y), half, 8)) << size;
        EXPECT_TRUE(near(target.at(10 + static_cast<int>(size) + 2, y), kGreen)) << size;
    }
}

TEST_P(RendererTest, MirroredAndHalfTurnedSpritesShowTheRightSide) {
    const auto tex = two_tone(*target.renderer, "test/mirror");
    struct Case {
        const char* what;
        Transform2D xform;
        std::uint8_t flags;
        Rgba left, right;
    } cases[] = {
        {"mirrored by its transform", Transform2D::make(0, {60, 20}, {-1, 1}), 0, kBlue, kRed},
        {"mirrored and flipped back", Transform2D::make(0, {60, 20}, {-1, 1}), engine::kDrawFlipH, kRed, kBlue},
        {"upside down by its transform", Transform2D::make(0, {20, 60}, {1, -1}), 0, kRed, kBlue},
        {"half a turn", Transform2D::make(3.14159265f, {60, 60}), 0, kBlue, kRed},
    };
    // Each transform puts the sprite on the same square, x and y from 20 to 60, so one set of
    // probes serves them all. With a scale of -1 from x = 60, for example, the picture runs from
    // 60 back to 20.
    for (const Case& c : cases) {
        list.clear();
        DrawItem s = sprite(tex, {}, {40, 40});
        // Replaces the translation that sprite() made, which is why no position is passed to it.
        s.xform = c.xform;
        s.flags = c.flags;
        list.items.push_back(s);
        target.draw(list);
        EXPECT_TRUE(near(target.at(25, 40), c.left)) << c.what << target.at(25, 40);
        EXPECT_TRUE(near(target.at(55, 40), c.right)) << c.what << target.at(55, 40);
        EXPECT_TRUE(near(target.at(65, 40), kBlack)) << c.what;
    }
}

TEST_P(RendererTest, RotatedAndUprightItemsKeepTheirDrawOrder) {
    // Rotated quads become triangles and upright ones span copies on the software path; the
    // order of the list must survive the mix.
    const auto tex = two_tone(*target.renderer, "test/order");
    // Centred on the origin, so it turns about its own middle, which the transform then puts at
    // (60, 50).
    DrawItem rotated_red = item(DrawKind::Rect, {-30, -30, 60, 60}, {1, 0, 0, 1});
    rotated_red.xform = Transform2D::make(0.3f, {60, 50});
    // Covers x 50 to 90 and y 40 to 60, with the seam at x = 70.
    DrawItem upright = sprite(tex, {50, 40}, {40, 20});  // red | blue
    DrawItem rotated_green = item(DrawKind::Rect, {-6, -6, 12, 12}, {0, 1, 0, 1});
    rotated_green.xform = Transform2D::make(0.5f, {80, 50});
    DrawItem upright_white = item(DrawKind::Rect, {76, 46, 4, 4}, {1, 1, 1, 1});
    list.items = {rotated_red, upright, rotated_green, upright_white};
    // All four share a z, so their order numbers are what keeps them as listed.
    for (std::uint32_t i = 0; i < list.items.size(); ++i) list.items[i].order = i;
    target.draw(list);
    EXPECT_TRUE(near(target.at(40, 50), kRed));    // only the rotated square
    EXPECT_TRUE(near(target.at(52, 42), kRed));    // the sprite's red half over the square
    EXPECT_TRUE(near(target.at(88, 42), kBlue));   // its blue half
    EXPECT_TRUE(near(target.at(83, 53), kGreen));  // the rotated green over the sprite
    EXPECT_TRUE(near(target.at(78, 48), kWhite));  // and the last item over everything
}

TEST_P(RendererTest, SpriteBlendModesMatchUprightOrTurned) {
    const auto tex = half_clear(*target.renderer, "test/blend_sprite");
    // The opaque texel is (200, 100, 40) over (0, 255, 0). Mix at half: 100, 50 + 127.5, 20. Add:
    // green would be 355 and stops at 255. Multiply: only green is present in both, 100 * 255 /
    // 255 = 100.
    struct Case {
        engine::BlendMode mode;
        Color tint;
        Rgba want;  // over green, at an opaque texel
    } cases[] = {
        {engine::BlendMode::Mix, {1, 1, 1, 0.5f}, {100, 178, 20, 255}},
        {engine::BlendMode::Add, {1, 1, 1, 1}, {200, 255, 40, 255}},
        {engine::BlendMode::Multiply, {1, 1, 1, 1}, {0, 100, 0, 255}},
    };
    for (const Case& c : cases)
        for (float turn : {0.0f, 0.4f}) {
            list.clear();
            list.items.push_back(item(DrawKind::Rect, {0, 0, 200, 100}, {0, 1, 0, 1}));
            DrawItem s = sprite(tex, {}, {40, 40}, c.tint);
            // Centred on the origin, so a turn leaves the middle at (100, 50), where both angles
            // are probed.
            s.rect = {-20, -20, 40, 40};
            s.src = {0, 0, 4, 8};  // the opaque half
            s.xform = Transform2D::make(turn, {100, 50});
            s.blend = c.mode;
            s.order = 1;
            list.items.push_back(s);
            target.draw(list);
            EXPECT_TRUE(near(target.at(100, 50), c.want, 8))
                << static_cast<int>(c.mode) << " turned " << turn << target.at(100, 50);
            // 45 above the centre, while a corner of the turned sprite reaches about 28, so the
            // background must be unchanged.
            EXPECT_TRUE(near(target.at(100, 5), kGreen));
        }
}

TEST_P(RendererTest, NearestFilteringKeepsTexelsSharp) {
    const auto tex = two_tone(*target.renderer, "test/nearest");
    DrawItem s = sprite(tex, {20, 20}, {40, 10});
    s.flags = engine::kDrawNearest;
    list.items.push_back(s);
    DrawItem turned = s;  // the same through triangles
    turned.rect = {-20, -5, 40, 10};
    // A tiny angle, just enough that the sprite is no longer upright. Over 20 pixels it shifts an
    // edge by 0.02, so the picture stays where an upright one would be.
    turned.xform = Transform2D::make(0.001f, {120, 60});
    list.items.push_back(turned);
    target.draw(list);
    // No blend of the two texels at the seam: the last red pixel and the first blue one.
    EXPECT_TRUE(near(target.at(39, 25), kRed, 2)) << target.at(39, 25);
    EXPECT_TRUE(near(target.at(40, 25), kBlue, 2)) << target.at(40, 25);
    // The seam is at x = 120. These probes are 6 pixels off it, more than the 5 that one enlarged
    // texel takes.
    EXPECT_TRUE(near(target.at(114, 60), kRed, 2)) << target.at(114, 60);
    EXPECT_TRUE(near(target.at(126, 60), kBlue, 2)) << target.at(126, 60);
}

TEST_P(RendererTest, SilhouetteFillsThePictureWithTheColour) {
    ErrorCapture capture;  // the bad input below may be reported (once a process)
    const auto tex = half_clear(*target.renderer, "test/silhouette");
    const auto missing = engine::textures().load("no/such/silhouette.png");
    list.items.push_back(item(DrawKind::Rect, {0, 0, 200, 100}, {0, 0, 1, 1}));
    DrawItem s = sprite(tex, {20, 20}, {40, 40}, {1, 1, 0, 1});
    // Keeps the picture's alpha and takes the colour from the item, so the texture's own (200,
    // 100, 40) must not show.
    s.flags = engine::kDrawSilhouette;
    s.order = 1;
    DrawItem turned = s;  // through triangles
    turned.rect = {-20, -20, 40, 40};
    turned.xform = Transform2D::make(0.2f, {140, 50});
    // A plain sprite with this texture would be a magenta box; here the blue behind it has to
    // stay.
    DrawItem none = sprite(missing, {80, 70}, {20, 20}, {1, 1, 0, 1});
    none.flags = engine::kDrawSilhouette;
    none.order = 3;
    list.items.push_back(s);
    list.items.push_back(turned);
    list.items.push_back(none);
    target.draw(list);
    const Rgba half_yellow{128, 128, 128, 255};  // yellow at half alpha over blue
    EXPECT_TRUE(near(target.at(25, 40), kYellow)) << target.at(25, 40);
    EXPECT_TRUE(near(target.at(55, 40), half_yellow, 8)) << target.at(55, 40);
    EXPECT_TRUE(near(target.at(130, 50), kYellow)) << target.at(130, 50);
    EXPECT_TRUE(near(target.at(90, 80), kBlue)) << "a missing picture has no silhouette to draw";

    // New pixels (now opaque everywhere) reach the silhouette too.
    std::vector<std::uint8_t> solid(8 * 8 * 4, 255);
    // The right half was half clear and is now opaque. The same list is drawn again, so a
    // silhouette kept from the first frame would still show the blue through it.
    ASSERT_TRUE(target.renderer->set_texture_pixels(tex, solid.data(), 8, 8));
    target.draw(list);
    EXPECT_TRUE(near(target.at(55, 40), kYellow)) << target.at(55, 40);
}

TEST_P(RendererTest, BackdropBlursAndDimsWhatIsUnderIt) {
    struct Case {
        float radius;
        bool smooth;  // stripes melt into grey rather than keep their edges
    } cases[] = {{12, true}, {0, false}};
    for (const Case& c : cases) {
        list.clear();
        // Stripes 4 pixels wide, black and white, over the whole view.
        for (int x = 0; x < 200; x += 8) list.items.push_back(item(DrawKind::Rect, {float(x), 0, 4, 100}, {1, 1, 1, 1}));
        DrawItem back = item(DrawKind::Backdrop, {0, 0, 100, 100}, {0.5f, 0.5f, 0.5f, 1});
        back.radius = c.radius;
        // The stripes are at z 0 and the red square at 2, so the backdrop works on the stripes
        // alone.
        back.z = 1;
        list.items.push_back(back);
        DrawItem after = item(DrawKind::Rect, {40, 40, 10, 10}, {1, 0, 0, 1});
        after.z = 2;
        list.items.push_back(after);
        target.draw(list);
        int lo = 255, hi = 0;
        // Sixteen pixels are two full periods of the stripes, so black and white are both in the
        // range whatever the blur does to them.
        for (int x = 20; x < 36; ++x) lo = std::min(lo, target.at(x, 20).r), hi = std::max(hi, target.at(x, 20).r);
        EXPECT_LE(hi, 140) << "dimmed to half, radius " << c.radius;
        if (c.smooth) {
            // Black and white in equal parts average about 128, and half of that is 64, so 30
            // leaves room for some ripple.
            EXPECT_GE(lo, 30) << "blurred: no black left between the white stripes";
        } else {
            // 17 is 1 past a multiple of 8, inside a white stripe dimmed to 128; 21 is 5 past and
            // stays black.
            EXPECT_TRUE(near(target.at(17, 20), {128, 128, 128, 255}, 8)) << target.at(17, 20);
            EXPECT_TRUE(near(target.at(21, 20), kBlack));
        }
        // The same two places in the pattern, but past the backdrop's right edge at 100.
        EXPECT_TRUE(near(target.at(121, 20), kWhite));  // outside the backdrop: untouched
        EXPECT_TRUE(near(target.at(125, 20), kBlack));
        EXPECT_TRUE(near(target.at(45, 45), kRed));  // drawn after it: sharp and on top
    }
}

// A popup's backdrop is made once: while nothing under it changes, the frames after put back what
// the first one drew, and every frame still looks exactly as a renderer drawing it anew would.
TEST_P(RendererTest, BackdropIsKeptWhileNothingUnderItChangesAndLooksTheSame) {
    const auto tex = two_tone(*target.renderer, "test/backdrop_kept", 16, 16);
    std::vector<std::uint8_t> green(16 * 16 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    // One frame's inputs and the reuse expected from it. under_red and new_texture change what
    // lies under the backdrop, blur changes the backdrop itself, and above_x moves only what lies
    // over it, which must not cost a new one. Each row is judged against the frame before it, so
    // their order matters.
    struct Frame {
        const char* what;
        float under_red, blur, above_x;
        bool new_texture;
        int reused;  // backdrops put back whole
    } frames[] = {
        {"first frame", 1, 9, 40, false, 0},
        {"the same again", 1, 9, 40, false, 1},
        {"only the popup moved", 1, 9, 60, false, 1},
        {"the blur animates", 1, 4, 60, false, 0},
        {"something under it changed", 0.5f, 4, 60, false, 0},
        {"still again", 0.5f, 4, 60, false, 1},
        {"a picture under it changed", 0.5f, 4, 60, true, 0},
    };
    // Makes a new list for each frame, so a backdrop can only be put back because the contents
    // match, not because the list is the same object.
    auto build = [&](const Frame& f) {
        DrawList l;
        for (int x = 0; x < 200; x += 8) l.items.push_back(item(DrawKind::Rect, {float(x), 0, 4, 100}, {f.under_red, 1, 1, 1}));
        l.items.push_back(sprite(tex, {20, 30}, {40, 40}));
        // A clip opened under the backdrop and closed above it: the popup is cut by it too.
        DrawItem push = item(DrawKind::ClipPush, {0, 0, 150, 100}, {}, 0);
        l.items.push_back(push);
        DrawItem back = item(DrawKind::Backdrop, {0, 0, 200, 80}, {0.6f, 0.6f, 0.7f, 1}, 1);
        back.radius = f.blur;
        l.items.push_back(back);
        // From above_x = 60 it would reach 160, but the clip ends at 150; the probe at 155 below
        // checks the cut.
        l.items.push_back(item(DrawKind::Rect, {f.above_x, 40, 100, 10}, {1, 0, 0, 1}, 2));
        l.items.push_back(item(DrawKind::ClipPop, {}, {}, 3));
        // Clip items act on what follows them, so the sequence must survive the sort by z, and
        // order settles it among equals.
        for (std::uint32_t i = 0; i < l.items.size(); ++i) l.items[i].order = i;
        return l;
    };
    auto pixels = [](const RenderTarget& t) {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < t.surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(t.surface->pixels) + y * t.surface->pitch);
            // Copied row by row, because the pitch may be larger than the visible width.
            px.insert(px.end(), row, row + t.surface->w);
        }
        return px;
    };
    bool textured_green = false;
    for (const Frame& f : frames) {
        if (f.new_texture) {
            ASSERT_TRUE(target.renderer->set_texture_pixels(tex, green.data(), 16, 16));
            // Stays set for later frames, so that each new comparison target gets the same picture
            // this one now holds.
            textured_green = true;
        }
        DrawList l = build(f);
        target.draw(l);
        EXPECT_EQ(target.renderer->stats().backdrops_reused, f.reused) << f.what;
        // A target without history has no backdrop to put back, so it draws everything and serves
        // as the reference.
        RenderTarget fresh{200, 100, {200, 100}, GetParam()};
        if (textured_green) ASSERT_TRUE(fresh.renderer->set_texture_pixels(tex, green.data(), 16, 16));
        else two_tone(*fresh.renderer, "test/backdrop_kept", 16, 16);
        DrawList again = build(f);
        fresh.draw(again);
        // Compared bit for bit, not with near(): a kept backdrop may not differ by even one step
        // in one channel.
        EXPECT_EQ(pixels(target), pixels(fresh)) << f.what;
        EXPECT_TRUE(near(target.at(int(f.above_x) + 5, 45), kRed)) << f.what << ": the popup is drawn over it";
        EXPECT_FALSE(near(target.at(155, 45), kRed)) << f.what << ": and cut by the clip";
    }
}

// Only the software canvas has custom blending on SDL's software renderer.
TEST(CanvasRenderer, PremultipliedColoursBlendAsPremultiplied) {
    RenderTarget target{100, 100, {100, 100}, Path::Canvas};
    DrawList list;
    list.items.push_back(item(DrawKind::Rect, {0, 0, 100, 100}, {0, 1, 0, 1}));
    // Red is already multiplied by alpha, so it is added as it is: 128, with half of the green,
    // 128. Blending it like a straight colour would halve red again to 64.
    DrawItem top = item(DrawKind::Rect, {10, 10, 50, 50}, {0.5f, 0, 0, 0.5f});
    top.blend = engine::BlendMode::Premultiplied;
    top.order = 1;
    list.items.push_back(top);
    target.draw(list);
    EXPECT_TRUE(near(target.at(30, 30), {128, 128, 0, 255}, 4)) << target.at(30, 30);
}

// A surface the canvas cannot draw into leaves the frame alone rather than scribbling on it.
TEST(CanvasRenderer, UnsupportedSurfacesAreLeftAlone) {
    ErrorCapture capture;  // the bad input below may be reported (once a process)
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 16, SDL_PIXELFORMAT_RGB565);
    ASSERT_NE(surface, nullptr);
    // A known pattern instead of a cleared surface: any drawing, even the renderer's own clear,
    // would change it.
    SDL_FillRect(surface, nullptr, 0x1234);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // Built by hand because RenderTarget always makes a 32-bit surface. The scope destroys the
        // Renderer and the fonts before the SDL renderer they were using.
        FontLibrary fonts;
        Renderer renderer(sdl, fonts, {40, 40}, surface);
        DrawList list;
        list.items.push_back(item(DrawKind::Rect, {0, 0, 40, 40}, {1, 1, 1, 1}));
        renderer.render(list);
        renderer.render(list);  // reported once, still no crash
        EXPECT_EQ(static_cast<const Uint16*>(surface->pixels)[0], 0x1234);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// Appends the swaps to the list's shared table and points the item at them, so the item must go
// into this same list. The offset is read before the insert, while it is still the index of the
// first new entry. Only color_swaps grows here, not items, so it can be called inside a push_back
// on items.
DrawItem swapped(DrawList& list, DrawItem it, std::initializer_list<engine::ColorSwap> swaps) {
    it.swap_offset = static_cast<std::uint32_t>(list.color_swaps.size());
    it.swap_count = static_cast<std::uint32_t>(swaps.size());
    list.color_swaps.insert(list.color_swaps.end(), swaps);
    return it;
}

constexpr Color kRedC{1, 0, 0, 1}, kGreenC{0, 1, 0, 1}, kYellowC{1, 1, 0, 1};

TEST_P(RendererTest, ColourSwapsRecolourOnlyTheMatchingTexels) {
    const auto tex = two_tone(*target.renderer, "test/swap_cases");
    // Each swap gives the colour to look for, the new colour, the tolerance and the amount. 0.9 is
    // 0.1 away from full red: outside a tolerance of 0.05, inside 0.15. Half an amount stops
    // midway between red and green, at (128, 128, 0).
    struct Case {
        const char* what;
        std::vector<engine::ColorSwap> swaps;
        Rgba left;  // the red half; the blue half never matches
    } cases[] = {
        {"red to green", {{kRedC, kGreenC, 0.01f, 1.0f}}, kGreen},
        {"outside the tolerance", {{{0.9f, 0, 0, 1}, kGreenC, 0.05f, 1.0f}}, kRed},
        {"inside the tolerance", {{{0.9f, 0, 0, 1}, kGreenC, 0.15f, 1.0f}}, kGreen},
        {"amount 0", {{kRedC, kGreenC, 0.01f, 0.0f}}, kRed},
        {"amount a half", {{kRedC, kGreenC, 0.01f, 0.5f}}, {128, 128, 0, 255}},
        {"first match wins", {{kRedC, kGreenC, 0.01f, 1.0f}, {kRedC, kYellowC, 0.01f, 1.0f}}, kGreen},
        {"a non-match before it", {{{0, 0, 0, 1}, kYellowC, 0.01f, 1.0f}, {kRedC, kGreenC, 0.01f, 1.0f}}, kGreen},
    };
    for (const Case& c : cases) {
        list.clear();
        DrawItem s = sprite(tex, {20, 20}, {40, 40});
        s.swap_count = static_cast<std::uint32_t>(c.swaps.size());
        // Replaces the whole table, so the swaps start at 0, where both items' untouched
        // swap_offset points.
        list.color_swaps = c.swaps;
        list.items.push_back(s);
        DrawItem nine = item(DrawKind::NinePatch, {100, 20, 40, 40}, {1, 1, 1, 1});
        nine.texture = tex;
        nine.swap_count = s.swap_count;
        list.items.push_back(nine);
        target.draw(list);
        EXPECT_TRUE(near(target.at(25, 40), c.left)) << c.what << ": " << target.at(25, 40);
        // Blue is near none of the colours looked for, so it must stay as it was in every case.
        EXPECT_TRUE(near(target.at(55, 40), kBlue)) << c.what;
        EXPECT_TRUE(near(target.at(105, 40), c.left)) << c.what << " (nine-patch)";
        EXPECT_TRUE(near(target.at(135, 40), kBlue)) << c.what << " (nine-patch)";
    }
}

TEST_P(RendererTest, ItemsSharingATextureKeepTheirOwnSwaps) {
    const auto tex = two_tone(*target.renderer, "test/swap_shared");
    list.items.push_back(sprite(tex, {10, 10}, {16, 16}));
    list.items.push_back(swapped(list, sprite(tex, {40, 10}, {16, 16}), {{kRedC, kGreenC, 0.01f, 1.0f}}));
    list.items.push_back(swapped(list, sprite(tex, {70, 10}, {16, 16}), {{kRedC, kYellowC, 0.01f, 1.0f}}));
    // Only the red half of the source is used, so both ends of this sprite must be red. A region
    // still measured on a swapped copy would show here.
    list.items.push_back(sprite(tex, {100, 10}, {16, 16}, {1, 1, 1, 1}, {0, 0, 4, 8}));  // after them: the atlas again
    // The same swap as the second item but at another place in the table, so the two can only
    // share a copy if tables are compared by their contents.
    list.items.push_back(swapped(list, sprite(tex, {130, 10}, {16, 16}), {{kRedC, kGreenC, 0.01f, 1.0f}}));
    // The second frame draws the same list, and everything it needs has been kept: no bakes, still
    // two copies.
    for (int frame = 0; frame < 2; ++frame) {
        target.draw(list);
        EXPECT_TRUE(near(target.at(12, 14), kRed));
        EXPECT_TRUE(near(target.at(42, 14), kGreen));
        EXPECT_TRUE(near(target.at(72, 14), kYellow));
        EXPECT_TRUE(near(target.at(102, 14), kRed));
        EXPECT_TRUE(near(target.at(108, 14), kRed));
        EXPECT_TRUE(near(target.at(132, 14), kGreen));
        EXPECT_TRUE(near(target.at(52, 14), kBlue));
        // Two tables, two copies, made once.
        EXPECT_EQ(target.renderer->stats().swap_bakes, frame == 0 ? 2 : 0);
        EXPECT_EQ(target.renderer->swapped_copy_count(), 2);
    }
}

TEST_P(RendererTest, SwapsOnMissingOrMalformedPicturesAreHarmless) {
    ErrorCapture capture;  // the bad input below may be reported (once a process)
    const auto missing = engine::textures().load("no/such/swapped.png");
    // Looks for magenta with a wide tolerance, so the box shown for a missing picture would turn
    // green if swaps were applied to it.
    list.items.push_back(swapped(list, sprite(missing, {10, 10}, {20, 20}), {{Color{1, 0, 1, 1}, kGreenC, 0.5f, 1.0f}}));
    const auto tex = two_tone(*target.renderer, "test/swap_malformed");
    DrawItem past_the_end = sprite(tex, {50, 10}, {20, 20});
    // The table holds one entry, so entries 5 to 7 do not exist. The sprite is then drawn as if it
    // had no swaps.
    past_the_end.swap_offset = 5;
    past_the_end.swap_count = 3;
    list.items.push_back(past_the_end);
    target.draw(list);
    EXPECT_TRUE(near(target.at(20, 20), kMagenta));  // the stand-in box is not recoloured
    EXPECT_TRUE(near(target.at(52, 20), kRed));
    EXPECT_EQ(target.renderer->swapped_copy_count(), 0);
}

TEST_P(RendererTest, TweenedSwapAmountsBakeAFewCopiesNotOneAFrame) {
    const auto tex = two_tone(*target.renderer, "test/swap_tween");
    int bakes = 0;
    // More frames than there are amount steps, or some steps would never be reached and the count
    // at the end would fall short.
    constexpr int kFrames = 240;
    for (int pass = 0; pass < 2; ++pass)
        for (int f = 0; f < kFrames; ++f) {
            list.clear();
            const float amount = static_cast<float>(f) / (kFrames - 1);
            list.items.push_back(swapped(list, sprite(tex, {10, 10}, {16, 16}), {{kRedC, kGreenC, 0.01f, amount}}));
            target.draw(list);
            bakes += target.renderer->stats().swap_bakes;
            // Red fades out as green comes in: at 0.25 the pixel should be (191, 64, 0). The
            // tolerance of 5 takes up the rounding to a step.
            const int want = static_cast<int>(std::lround(255 * amount));
            const Rgba p = target.at(12, 14);
            // Asserted rather than expected, so the first wrong frame ends the test instead of up
            // to 480 of them being reported.
            ASSERT_TRUE(near(p, {255 - want, want, 0, 255}, 5)) << "amount " << amount << ": " << p;
        }
    // Amount 0 draws the picture itself; the other steps are baked once for both passes.
    EXPECT_EQ(bakes, ColorSwapCache::kAmountSteps);
}

TEST_P(RendererTest, ReplacedPixelsShowThroughTheirSwap) {
    const auto tex = two_tone(*target.renderer, "test/swap_replace");
    list.items.push_back(swapped(list, sprite(tex, {10, 10}, {16, 16}), {{kRedC, kGreenC, 0.01f, 1.0f}}));
    target.draw(list);
    ASSERT_TRUE(near(target.at(12, 14), kGreen));
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    // The new pixels have to drop the green copy made by the first draw. White is not within 0.01
    // of red, so the swap then leaves it alone and white shows.
    ASSERT_TRUE(target.renderer->set_texture_pixels(tex, white.data(), 8, 8));
    target.draw(list);
    EXPECT_TRUE(near(target.at(12, 14), kWhite)) << target.at(12, 14);
}

TEST_F(GeometryRendererTest, SwappedItemsLeaveTheBatchesOfOthersAlone) {
    const auto tex = two_tone(*target.renderer, "test/swap_batch");
    for (int i = 0; i < 20; ++i) list.items.push_back(sprite(tex, {float(i * 4), 10}, {8, 8}));
    target.draw(list);
    EXPECT_EQ(target.renderer->stats().draw_calls, 1);
    // A run of swapped items is one more batch on its own texture, then back to the page.
    for (int i = 0; i < 5; ++i)
        list.items.insert(list.items.begin() + 10 + i,
                          swapped(list, sprite(tex, {float(i * 4), 40}, {8, 8}), {{kRedC, kGreenC, 0.01f, 1.0f}}));
    target.draw(list);
    // The sprites before the swapped run, the run, and the sprites after it. All five swapped
    // items have equal tables and so share one texture and one call.
    EXPECT_EQ(target.renderer->stats().draw_calls, 3);
    // Neighbours are 4 apart and 8 wide, so they overlap; x = 1 is covered only by the first
    // sprite of each row, in its red half.
    EXPECT_TRUE(near(target.at(1, 44), kGreen));
    EXPECT_TRUE(near(target.at(1, 14), kRed));
}

// Runs each TEST_P once for each path, with path_name putting Canvas or Geometry at the end of the
// test's name. A test written with TEST_F or TEST is not affected.
INSTANTIATE_TEST_SUITE_P(BothPaths, RendererTest, ::testing::Values(Path::Canvas, Path::Geometry), testing::path_name);

}  // namespace
}  // namespace platform
