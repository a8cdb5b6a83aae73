/*
 * Sets up a Sprite2D on a 64×32 sheet and checks the one item it draws: the source cell, the
 * target rectangle and the flip flags. Frame numbers are clamped to the grid, and the change
 * signal follows the clamped value.
 */
#include "engine/scene/sprite_2d.hpp"

#include <gtest/gtest.h>

#include "engine/resources/texture_table.hpp"

using namespace engine;

namespace {
// Called again and again with one name; the tests count on getting the same id each time.
TextureId sheet() { return textures().add_generated("test/sheet_64x32", 64, 32); }

// The reference points into the sprite's own draw cache, so use it before the sprite changes
// again. EXPECT_EQ stands here because ASSERT_EQ needs a function returning void.
const DrawItem& only_item(Sprite2D& s) {
    const DrawList& list = s.draw_cache();
    EXPECT_EQ(list.items.size(), 1u);
    return list.items.front();
}
}  // namespace

TEST(Sprite2D, CutsTheFrameFromTheSheetRowByRow) {
    struct Case {
        int hframes, vframes, frame;
        Rect2 src;
        int shown;
    };
    // With 4×2 cells of 16×16, frame 5 is column 1 of row 1, at (16, 16). Three columns give 64 /
    // 3, cut to 21 px, so frame 2 starts at 42.
    const Case cases[] = {
        {1, 1, 0, {0, 0, 64, 32}, 0},
        {4, 2, 5, {16, 16, 16, 16}, 5},
        {4, 2, 9, {48, 16, 16, 16}, 7},  // clamped to the last cell
        {4, 2, -3, {0, 0, 16, 16}, 0},
        {3, 1, 2, {42, 0, 21, 32}, 2},   // whole-pixel cells
    };
    for (const auto& c : cases) {
        Sprite2D s;
        s.set_texture(sheet());
        s.set_hframes(c.hframes);
        s.set_vframes(c.vframes);
        s.set_frame(c.frame);
        EXPECT_EQ(s.frame(), c.shown) << c.frame;
        EXPECT_EQ(only_item(s).src, c.src) << c.frame;
        EXPECT_EQ(only_item(s).texture, sheet());
    }
}

TEST(Sprite2D, RegionOffsetCentringAndFlipsShapeTheDrawing) {
    Sprite2D s;
    s.set_texture(sheet());
    s.set_region_enabled(true);
    s.set_region_rect({32, 0, 32, 32});
    s.set_hframes(2);
    s.set_frame(1);
    // The grid divides the region, not the sheet: cells are 16 wide and frame 1 starts at 32 + 16
    // = 48.
    EXPECT_EQ(only_item(s).src, Rect2(48, 0, 16, 32));
    EXPECT_EQ(only_item(s).rect, Rect2(-8, -16, 16, 32));  // centred on the node

    s.set_centered(false);
    s.set_offset({3, 4});
    s.set_flip_h(true);
    const DrawItem& d = only_item(s);
    EXPECT_EQ(d.rect, Rect2(3, 4, 16, 32));
    EXPECT_EQ(d.flags & kDrawFlipH, kDrawFlipH);
    EXPECT_EQ(d.flags & kDrawFlipV, 0);
}

TEST(Sprite2D, FrameChangedOnlyOnRealChanges) {
    Sprite2D s;
    s.set_texture(sheet());
    s.set_hframes(4);
    int changes = 0;
    s.frame_changed.connect([&] { ++changes; });
    s.set_frame(2);
    s.set_frame(2);
    s.set_frame(10);  // clamps to 3
    s.set_frame_coords({1, 0});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(s.frame(), 1);
}

TEST(Sprite2D, NoTextureDrawsNothing) {
    Sprite2D s;
    EXPECT_TRUE(s.draw_cache().items.empty());
}
