#include "engine/scene/canvas_item.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Two shapes, the first with fewer colours than corners: each corner keeps its own colour (white
// where none was given), and a redraw starts the list again rather than adding to it.
struct TwoShapes : CanvasItem {
    void draw() override {
        draw_polygon({{0, 0}, {4, 0}, {4, 4}}, colors::kWhite, {kRed, kGreen});
        draw_polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, colors::kWhite, {kBlue, kBlue, kBlue,
                                                                        kBlue, kRed});
    }
};

TEST(CanvasItemDrawCache, PolygonCornersKeepTheirColoursAcrossRedraws) {
    TwoShapes item;
    const std::vector<Color> want = {kRed,  kGreen, colors::kWhite, kBlue,
                                     kBlue, kBlue,  kBlue};
    for (int frame = 0; frame < 2; ++frame) {
        item.queue_redraw();
        const DrawList& list = item.draw_cache();
        ASSERT_EQ(list.items.size(), 2u);
        EXPECT_EQ(list.items[1].data_offset, 3u);
        EXPECT_EQ(list.items[1].data_count, 4u);
        ASSERT_EQ(list.points.size(), 7u) << "frame " << frame;
        ASSERT_EQ(list.point_colors.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list.point_colors[i], want[i]) << "corner " << i;
    }
}

}  // namespace
