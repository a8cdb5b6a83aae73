/*
 * Fills a TileMapLayer with tile ids and checks how cells are listed, drawn and converted to local
 * points. The tile set turns an id into an atlas region, and the cell's coordinates times 16 give
 * its place.
 */
#include "engine/scene/tile_map_layer.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {
std::shared_ptr<TileSet> grass_and_dirt() {
    auto set = std::make_shared<TileSet>(Vec2{16, 16});
    set->add_atlas(3, 4, 2, 0);  // ids 0..7 over a 64×32 atlas
    return set;
}
}  // namespace

TEST(TileMapLayer, CellsAreSetReadAndListedRowByRow) {
    TileMapLayer map;
    map.set_tile_set(grass_and_dirt());
    map.set_cell({2, 1}, 5);
    map.set_cell({-3, 1}, 6);
    map.set_cell({0, -2}, 5);
    EXPECT_EQ(map.get_cell({2, 1}), 5);
    EXPECT_EQ(map.get_cell({9, 9}), TileMapLayer::kEmpty);
    // Sorted by y first, then by x, whatever the order of setting.
    EXPECT_EQ(map.used_cells(), (std::vector<Vec2i>{{0, -2}, {-3, 1}, {2, 1}}));
    // Both end cells count: x from -3 to 2 is 6 wide, y from -2 to 1 is 4 high.
    EXPECT_EQ(map.used_rect(), Rect2(-3, -2, 6, 4));
    map.erase_cell({0, -2});
    EXPECT_EQ(map.cell_count(), 2u);
    map.clear();
    EXPECT_TRUE(map.used_cells().empty());
}

TEST(TileMapLayer, DrawsEachCellsRegionIntoItsPlace) {
    TileMapLayer map;
    map.set_tile_set(grass_and_dirt());
    map.set_cell({1, 0}, 5);
    map.set_cell({-1, 2}, 6);
    map.set_cell({0, 0}, 42);  // unknown to the set: nothing drawn
    const DrawList& list = map.draw_cache();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].rect, Rect2(16, 0, 16, 16));
    EXPECT_EQ(list.items[0].src, Rect2(16, 16, 16, 16));  // id 5: column 1 of row 1
    EXPECT_EQ(list.items[1].rect, Rect2(-16, 32, 16, 16));
    EXPECT_EQ(list.items[1].src, Rect2(32, 16, 16, 16));
    EXPECT_EQ(list.items[0].texture, 3u);

    // Reading the draw cache above left the layer up to date, so a set that changes nothing must
    // keep it so.
    map.set_cell({1, 0}, 5);  // no change, no redraw
    EXPECT_FALSE(map.needs_redraw());
    map.erase_cell({1, 0});
    EXPECT_EQ(map.draw_cache().items.size(), 1u);
}

TEST(TileMapLayer, MapsBetweenCellsAndLocalPoints) {
    TileMapLayer map;
    map.set_tile_set(grass_and_dirt());
    // The result is the cell's centre: 2 × 16 + 8 = 40 and -1 × 16 + 8 = -8.
    EXPECT_EQ(map.map_to_local({2, -1}), Vec2(40, -8));
    EXPECT_EQ(map.local_to_map({40, -8}), (Vec2i{2, -1}));
    // Rounds down, not towards zero, or x = -0.5 would land in cell 0.
    EXPECT_EQ(map.local_to_map({-0.5f, 15.9f}), (Vec2i{-1, 0}));
}
