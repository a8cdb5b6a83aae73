/*
 * Checks path finding on small grids drawn as rows of text. The helpers turn a drawing into a
 * NavigationGrid and a cell into the point at its middle, so maps and expected paths can be read
 * side by side, x to the right and y downwards. find_path works on points and find_cell_path on
 * cells. Later tests cover the search for the nearest walkable cell, random points, and a grid
 * built from a tile map instead of a drawing.
 */
#include "engine/nav/navigation_grid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/tile_map_layer.hpp"

using namespace engine;

namespace {

// '.' walkable, '#' blocked; cells of 10 pixels with cell (0, 0) at the origin.
NavigationGrid grid_from(const std::vector<std::string>& rows) {
    // The first row gives the width, so there must be at least one row and the others must be as
    // long.
    NavigationGrid g({0, 0}, {static_cast<int>(rows[0].size()), static_cast<int>(rows.size())}, {10, 10});
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) g.set_walkable({x, y}, rows[y][x] == '.');
    return g;
}

// Cell (2, 0) covers x from 20 to 30 and y from 0 to 10, so its centre is (25, 5).
Vec2 centre(int x, int y) { return {x * 10 + 5.0f, y * 10 + 5.0f}; }

}  // namespace

TEST(NavigationGrid, FindsShortestPathsWithoutCuttingCorners) {
    struct Case {
        const char* what;
        std::vector<std::string> map;
        Vec2i from, to;
        std::vector<Vec2> path;  // empty: no path
    };
    // Paths list only the start, the turns and the end: five cells in a row give two points.
    // Around the wall, (0, 1) is walked through but not listed, since the path runs straight
    // there. A path within one cell is a single point, not the same point twice.
    const std::vector<Case> cases = {
        {"straight", {"....."}, {0, 0}, {4, 0}, {centre(0, 0), centre(4, 0)}},
        {"diagonal", {"...", "...", "..."}, {0, 0}, {2, 2}, {centre(0, 0), centre(2, 2)}},
        {"around a wall",
         {".#...", ".#.#.", "...#."},
         {0, 0},
         {4, 0},
         {centre(0, 0), centre(0, 2), centre(2, 2), centre(2, 0), centre(4, 0)}},
        // The diagonal between the two blocked corners is not taken.
        {"no corner cutting", {".#", ".."}, {0, 0}, {1, 1}, {centre(0, 0), centre(0, 1), centre(1, 1)}},
        {"walled off", {"..#..", "..#..", "..#.."}, {0, 0}, {4, 2}, {}},
        {"same cell", {"..."}, {1, 0}, {1, 0}, {centre(1, 0)}},
    };
    for (const auto& c : cases) {
        const NavigationGrid g = grid_from(c.map);
        EXPECT_EQ(g.find_path(centre(c.from.x, c.from.y), centre(c.to.x, c.to.y)), c.path) << c.what;
    }
}

TEST(NavigationGrid, PathEndsAreTheGivenPointsOrTheNearestWalkableCells) {
    const NavigationGrid g = grid_from({"....", "..##", "..##"});
    // Both ends inside walkable cells: the exact points.
    auto p = g.find_path({1, 1}, {38, 2});
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), Vec2(1, 1));
    EXPECT_EQ(p.back(), Vec2(38, 2));
    // A blocked goal is reached through the walkable cell nearest to it, and a blocked start
    // begins at its own nearest walkable cell (of two as near, the upper one).
    p = g.find_path({35, 25}, {5, 25});
    ASSERT_FALSE(p.empty());
    // The start (35, 25) lies in blocked cell (3, 2). Cells (3, 0) and (1, 2) are both two cells
    // away, and the upper one wins. The path then begins at that cell's centre, while the walkable
    // goal keeps its exact point.
    EXPECT_EQ(p.front(), centre(3, 0));
    EXPECT_EQ(p.back(), Vec2(5, 25));
}

TEST(NavigationGrid, PartialPathsStopNearestTheUnreachableGoal) {
    // The wall in column 3 runs through every row, so column 4 cannot be reached.
    const NavigationGrid g = grid_from({"...#.", "...#.", "...#."});
    EXPECT_TRUE(g.find_path(centre(0, 1), centre(4, 1)).empty());
    // The last argument asks for a partial path. Of the cells on the near side, (2, 1) is closest
    // to the goal, in the same row and right at the wall.
    const auto p = g.find_path(centre(0, 1), centre(4, 1), true);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), centre(2, 1));
}

// One grid keeps its search's lists from path to path: paths asked one after another, long and
// short, whole and partial, come out as each would from a grid asked for it alone.
TEST(NavigationGrid, PathsAskedInTurnMatchPathsAskedAlone) {
    const std::vector<std::string> map = {".......#..", ".####..#..", "....#.....", "#.#.#.###.", "..#......."};
    struct Ask {
        Vec2 from, to;
        bool partial;
    };
    const Ask asks[] = {{centre(0, 0), centre(9, 4), false}, {centre(1, 2), centre(3, 2), false},
                        {centre(0, 4), centre(9, 0), false}, {centre(0, 0), centre(2, 3), true},
                        {centre(0, 0), centre(9, 4), false}, {centre(3, 4), centre(3, 4), false}};
    const NavigationGrid shared = grid_from(map);
    // In the second round even the first ask runs on lists left behind by earlier searches.
    for (int round = 0; round < 2; ++round)
        for (const Ask& a : asks) {
            // Built anew for each ask, so no earlier search can have touched it.
            const NavigationGrid alone = grid_from(map);
            EXPECT_EQ(shared.find_path(a.from, a.to, a.partial), alone.find_path(a.from, a.to, a.partial))
                << a.from.x << "," << a.from.y << " to " << a.to.x << "," << a.to.y;
            const Vec2i from = shared.cell_at(a.from), to = shared.cell_at(a.to);
            EXPECT_EQ(shared.find_cell_path(from, to), alone.find_cell_path(from, to));
        }
    // Two empty results would also count as equal, so one path is checked to be really found.
    EXPECT_FALSE(shared.find_cell_path({0, 0}, {9, 4}).empty());
}

TEST(NavigationGrid, NearestWalkableCell) {
    // Only (2, 2) and (3, 2) are open, so each answer below is one of these two. From (4, 0), the
    // cell (3, 2) is one column and two rows away, (2, 2) two of each.
    const NavigationGrid g = grid_from({"#####", "#####", "##..#", "#####"});
    EXPECT_EQ(g.nearest_walkable_cell({2, 2}), (Vec2i{2, 2}));
    EXPECT_EQ(g.nearest_walkable_cell({0, 2}), (Vec2i{2, 2}));
    EXPECT_EQ(g.nearest_walkable_cell({4, 0}), (Vec2i{3, 2}));
    EXPECT_EQ(g.nearest_walkable_cell({30, -7}), (Vec2i{3, 2}));  // far outside the grid
    // With no walkable cell there is nothing to return, and a path between two points inside such
    // a grid is empty.
    EXPECT_FALSE(grid_from({"##", "##"}).nearest_walkable_cell({0, 0}).has_value());
    EXPECT_TRUE(grid_from({"##"}).find_path({1, 1}, {15, 5}).empty());
}

TEST(NavigationGrid, RandomPointsAreWalkableAndRepeatWithTheSeed) {
    // Three of the nine cells are open, so a draw that ignored blocked cells would hardly get
    // through fifty rounds.
    const NavigationGrid g = grid_from({"#.#", "###", "..#"});
    Random a(7), b(7);
    for (int i = 0; i < 50; ++i) {
        auto p = g.random_walkable_point(a);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(g.is_walkable(g.cell_at(*p)));
        // Both generators start from the same seed and are used once per round, so they stay in
        // step.
        EXPECT_EQ(p, g.random_walkable_point(b));
    }
    Random r(1);
    EXPECT_FALSE(grid_from({"#"}).random_walkable_point(r).has_value());
}

TEST(NavigationGrid, BuildsFromATileMap) {
    TileMapLayer map;
    map.set_tile_set(std::make_shared<TileSet>(Vec2{8, 8}));
    // Five tiles from x = -2 to 2 are laid in row 4, and the middle one is then replaced by water.
    // The grid keeps the map's own cell numbers, negative ones included: first cell (-2, 4), size
    // 5 by 1, and 5 - 1 = 4 walkable cells.
    for (int x = -2; x < 3; ++x) map.set_cell({x, 4}, 5);
    map.set_cell({0, 4}, 6);  // water
    const auto g = NavigationGrid::from_tile_map(map, [](int tile) { return tile == 5; });
    EXPECT_EQ(g.first_cell(), (Vec2i{-2, 4}));
    EXPECT_EQ(g.size(), (Vec2i{5, 1}));
    EXPECT_EQ(g.walkable_count(), 4u);
    EXPECT_FALSE(g.is_walkable({0, 4}));
    EXPECT_EQ(g.cell_at(map.map_to_local({-2, 4})), (Vec2i{-2, 4}));
    // The map is one row high, so the water cell cuts it in two.
    EXPECT_TRUE(g.find_path(map.map_to_local({-2, 4}), map.map_to_local({2, 4})).empty());
}
