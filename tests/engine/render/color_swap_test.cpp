/*
 * Checks colour swaps first as plain pixel arithmetic and then on their way through the scene into
 * the draw list. The pixel tests change RGBA bytes in place and compare the result. The picture
 * tests add texture rects to a tree, collect it and copy out the swap table of each picture, both
 * for fixed tables and while a tween changes one over time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/texture_rect.hpp"

using namespace engine;

namespace {

using Texel = std::array<std::uint8_t, 4>;

// Takes the texel by value, so the in-place swap changes a copy and the case keeps its input.
Texel swapped(Texel t, const std::vector<ColorSwap>& swaps) {
    apply_color_swap(t, swaps);
    return t;
}

// Each colour uses a single channel at 200, so a half blend between two of them gives a plain 100
// in both channels.
const Color kRed = Color::rgba8(200, 0, 0, 255);
const Color kBlue = Color::rgba8(0, 0, 200, 255);
const Color kGreen = Color::rgba8(0, 200, 0, 255);

}  // namespace

TEST(ColorSwap, ReplacesListedColoursAndKeepsAlpha) {
    struct Case {
        const char* what;
        Texel texel;
        std::vector<ColorSwap> swaps;
        Texel expected;
    };
    // A swap lists source, target, tolerance and amount. In the tolerance rows, (190, 8, 0) is off
    // by at most 10 of 255, about 0.04, and matches at 0.05, while 150 is off by 50 of 255, about
    // 0.2, and does not. In the first-match row both entries fit the texel, so only their order
    // decides.
    const Case cases[] = {
        {"exact colour, alpha kept", {200, 0, 0, 128}, {{kRed, kBlue, 0.0f, 1.0f}}, {0, 0, 200, 128}},
        {"within tolerance", {190, 8, 0, 255}, {{kRed, kBlue, 0.05f, 1.0f}}, {0, 0, 200, 255}},
        {"outside tolerance", {150, 0, 0, 255}, {{kRed, kBlue, 0.05f, 1.0f}}, {150, 0, 0, 255}},
        {"half amount blends", {200, 0, 0, 255}, {{kRed, kBlue, 0.0f, 0.5f}}, {100, 0, 100, 255}},
        {"zero amount leaves it", {200, 0, 0, 255}, {{kRed, kBlue, 0.0f, 0.0f}}, {200, 0, 0, 255}},
        {"first match wins", {200, 0, 0, 255}, {{kRed, kGreen, 0.1f, 1.0f}, {kRed, kBlue, 0.0f, 1.0f}}, {0, 200, 0, 255}},
        {"empty table", {200, 0, 0, 255}, {}, {200, 0, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(swapped(c.texel, c.swaps), c.expected) << c.what;
}

TEST(ColorSwap, AppliesToEveryPixelOfABuffer) {
    std::vector<std::uint8_t> pixels = {200, 0, 0, 255, 0, 200, 0, 255, 200, 0, 0, 0};
    const std::vector<ColorSwap> swaps = {{kRed, kBlue, 0.0f, 1.0f}};
    apply_color_swap(pixels, swaps);
    // The green pixel fits no entry and stays as it is. The last pixel is fully transparent and is
    // still swapped, with its alpha left at 0.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 200, 255, 0, 200, 0, 255, 0, 0, 200, 0}));
}

// The draw list carries each picture's table to the back end.
struct ColorSwapPictureTest : ::testing::Test {
    SceneTree tree;
    // Bound to the tree above, so the tree must be declared first: members are initialised in the
    // order they are declared.
    Gui& gui = Gui::of(tree);
    CanvasCollector collector;
    DrawList list;
    TextureId tex = textures().add_generated("test/palette_16x16", 16, 16);

    TextureRect* picture(Vec2 at, std::vector<ColorSwap> swaps) {
        auto* p = tree.root()->make_child<TextureRect>(tex);
        p->set_position(at);
        p->set_color_swaps(std::move(swaps));
        return p;
    }
    std::vector<std::vector<ColorSwap>> tables() {
        collector.collect(tree, list);
        std::vector<std::vector<ColorSwap>> out;
        // Other kinds of items are skipped, so an index into the result counts pictures. The
        // tables are copied out, so they can still be compared after a later collect has refilled
        // the list.
        for (const DrawItem& d : list.items)
            if (d.kind == DrawKind::TextureRect) out.emplace_back(list.swaps_of(d).begin(), list.swaps_of(d).end());
        return out;
    }
};

TEST_F(ColorSwapPictureTest, EachPictureKeepsItsOwnTableInTheFrame) {
    picture({0, 0}, {{kRed, kBlue, 0.0f, 1.0f}});
    tree.root()->make_child<TextureRect>(tex);  // no swap
    picture({40, 0}, {{kGreen, kRed, 0.1f, 1.0f}, {kBlue, kGreen, 0.0f, 1.0f}});
    const auto t = tables();
    // The picture without swaps still has its entry. If tables slipped by one picture, the empty
    // one in the middle would show it.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], (std::vector<ColorSwap>{{kRed, kBlue, 0.0f, 1.0f}}));
    EXPECT_TRUE(t[1].empty());
    EXPECT_EQ(t[2], (std::vector<ColorSwap>{{kGreen, kRed, 0.1f, 1.0f}, {kBlue, kGreen, 0.0f, 1.0f}}));
}

TEST_F(ColorSwapPictureTest, TweensDriveTheAmountAndTheTargetColour) {
    auto* p = picture({0, 0}, {{kRed, kBlue, 0.0f, 1.0f}});
    p->set_swap_amount(0.0f);
    EXPECT_TRUE(tables()[0].empty());  // nothing to swap: the picture draws as it is

    auto tween = create_tween(p);
    tween->tween_method<float>([p](float a) { p->set_swap_amount(a); }, 0.0f, 1.0f, 1.0);
    // Runs alongside the amount tween rather than after it, so after half a second both are about
    // halfway. The index 0 picks the first entry of the table.
    tween->parallel().tween_method<Color>([p](Color c) { p->set_swap_color(0, c); }, kBlue, kGreen, 1.0);
    tree.run_for(0.5);
    const auto half = tables();
    ASSERT_EQ(half[0].size(), 1u);
    // The tween advances in frame steps, hence the wide margin. Halfway from blue to green both
    // channels should be near 100 of 255, about 0.39, well above the 0.2 asked for.
    EXPECT_NEAR(half[0][0].amount, 0.5f, 0.05f);
    EXPECT_GT(half[0][0].to.g, 0.2f);
    EXPECT_GT(half[0][0].to.b, 0.2f);
    // That makes 1.1 s in total, past the tweens' 1.0 s, so the end values must be reached
    // exactly.
    tree.run_for(0.6);
    EXPECT_EQ(tables()[0], (std::vector<ColorSwap>{{kRed, kGreen, 0.0f, 1.0f}}));
}
