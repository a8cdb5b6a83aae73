/*
 * Drives the ground, tree and cloud scenery through the fixture's scene tree and checks the state
 * each is left in. Nodes are added under the tree root, and their fades, speed tweens and walking
 * area move on as the tree is stepped, so a test acts, runs for a while and then asserts. The
 * smoothing test works on a bare tile map and needs no stepping.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/simplex_noise.hpp"
#include "engine/resources/tile_set.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "engine/scene/tile_map_layer.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/cloud.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/trees.hpp"
#include "game/battle/weather.hpp"
#include "game/core/constants.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using game::GrassAndSand;
using game::svc;

class TownSceneryTest : public game::fakes::ServicesTest {
protected:
    void run(double seconds) {
        // The first step happens at t = 0, so a part frame counts as a whole one: 0.02 seconds
        // gives two steps.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) tree.step(1.0 / 60.0);
    }
    std::vector<int> grid(const GrassAndSand& g) {
        std::vector<int> out;
        // Row by row with the end excluded, so two grids compare equal only if every cell matches
        // in place.
        for (int y = GrassAndSand::NOISE_START.y; y < GrassAndSand::NOISE_END.y; ++y)
            for (int x = GrassAndSand::NOISE_START.x; x < GrassAndSand::NOISE_END.x; ++x) out.push_back(g.tile({x, y}));
        return out;
    }
};

TEST_F(TownSceneryTest, SameSeedSameGroundAndNineInTenArePresets) {
    auto* a = tree.root()->make_child<GrassAndSand>(false, true);
    auto* b = tree.root()->make_child<GrassAndSand>(false, true);
    int own = 0, presets = 0;
    std::set<std::vector<int>> maps;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        bool preset = false;
        const std::uint64_t used = GrassAndSand::noise_seed(seed, &preset);
        if (preset) {
            ++presets;
            EXPECT_NE(std::find(game::C::MAP_SEEDS.begin(), game::C::MAP_SEEDS.end(), used), game::C::MAP_SEEDS.end());
        } else {
            ++own;
            EXPECT_EQ(used, seed);
        }
        // Filling is checked for three seeds only; the loop leaves the ground of seed 3 in both
        // nodes, and the cell checks after it read that.
        if (seed <= 3) {
            a->fill_noise(seed);
            b->fill_noise(seed);
            EXPECT_EQ(grid(*a), grid(*b)) << seed;
            maps.insert(grid(*a));
        }
    }
    // With 60 seeds this needs at least 46 presets: 46 > 14 * 3 holds, while 45 > 15 * 3 does not.
    EXPECT_GT(presets, own * 3);  // about nine in ten
    EXPECT_GT(own, 0);
    EXPECT_GT(maps.size(), 1u);
    log.prints();
    // Every cell of the region is grass or dirt, and both occur.
    const std::vector<int> cells = grid(*a);
    EXPECT_EQ(cells.size(), 111u * 41u);
    std::set<int> kinds(cells.begin(), cells.end());
    EXPECT_EQ(kinds, (std::set<int>{GrassAndSand::GRASS_INDEX, GrassAndSand::DIRT_INDEX}));
}

TEST_F(TownSceneryTest, SmoothingTurnsLoneCellsByThePassOrder) {
    engine::TileMapLayer map;
    auto fill = [&](int t) {
        for (int y = GrassAndSand::NOISE_START.y; y < GrassAndSand::NOISE_END.y; ++y)
            for (int x = GrassAndSand::NOISE_START.x; x < GrassAndSand::NOISE_END.x; ++x) map.set_cell({x, y}, t);
    };
    constexpr engine::Vec2i c{20, 10};
    const int G = GrassAndSand::GRASS_INDEX, D = GrassAndSand::DIRT_INDEX;

    fill(G);
    map.set_cell(c, D);
    // The second argument is the kind a pass turns cells into; cells already of that kind stay.
    GrassAndSand::smooth(map, G);
    EXPECT_EQ(map.get_cell(c), G);  // lone dirt in grass: gone in the first pass

    fill(D);
    map.set_cell(c, G);
    GrassAndSand::smooth(map, G);
    GrassAndSand::smooth(map, G);
    EXPECT_EQ(map.get_cell(c), G);  // the grass passes leave lone grass
    EXPECT_EQ(map.get_cell({c.x + 1, c.y}), D);
    GrassAndSand::smooth(map, D);
    EXPECT_EQ(map.get_cell(c), D);

    // A pass reads the map as it stood: a dirt strip one cell wide beside grass does not cascade.
    fill(G);
    for (int x = 10; x < 30; ++x) map.set_cell({x, 5}, D), map.set_cell({x, 6}, D);
    GrassAndSand::smooth(map, G);
    int dirt = 0;
    for (int x = 10; x < 30; ++x) dirt += (map.get_cell({x, 5}) == D) + (map.get_cell({x, 6}) == D);
    // The strip is 2 rows of 20, so 40 dirt cells less the 4 corners leaves 36. A pass that read
    // its own changes could go on eating inwards from the corners.
    EXPECT_EQ(dirt, 36);  // only the four strip ends (weight 7 of grass) turned
}

TEST_F(TownSceneryTest, WalkingPathsStayInTheRectangle) {
    auto* g = tree.root()->make_child<GrassAndSand>(true, true);
    // The walking area is not there on creation; it takes some steps before paths can be asked
    // for.
    run(0.1);
    ASSERT_TRUE(g->navigation_ready());
    const auto path = g->move(g->origin, {500.0f, 1000.0f});
    ASSERT_FALSE(path.empty());
    const engine::Vec2 end = path.back();
    EXPECT_NEAR(end.x, GrassAndSand::END.x, 20.0f);  // towards the clamped goal
    EXPECT_NEAR(end.y, GrassAndSand::END.y, 20.0f);
    for (int i = 0; i < 20; ++i) {
        const engine::Vec2 p = g->random_position();
        EXPECT_GE(p.x, GrassAndSand::START.x);
        EXPECT_LE(p.y, GrassAndSand::END.y);
    }
    EXPECT_FALSE(g->out(g->origin).empty());
}

TEST_F(TownSceneryTest, TreesFadeInOnlyTheNewGroup) {
    auto* trees = tree.root()->make_child<game::Trees>();
    trees->show_tree(0);
    for (const auto& c : trees->children()) EXPECT_FALSE(static_cast<engine::CanvasItem*>(c.get())->is_visible());
    trees->show_tree(2);
    // Lets the fade of groups 0 and 1 finish, or group 0 would not be opaque below.
    run(0.6);
    auto group = [&](int i) { return static_cast<engine::CanvasItem*>(trees->child(static_cast<std::size_t>(i))); };
    trees->show_tree(3);
    EXPECT_FLOAT_EQ(group(0)->modulate().a, 1.0f);  // already shown: untouched
    EXPECT_FLOAT_EQ(group(2)->modulate().a, 0.0f);  // new: starts transparent
    // Partway through the fade, hence the loose bounds; the next run brings the total to 0.55
    // seconds, by which time it must be complete.
    run(0.25);
    EXPECT_GT(group(2)->modulate().a, 0.2f);
    EXPECT_LT(group(2)->modulate().a, 0.8f);
    run(0.3);
    EXPECT_FLOAT_EQ(group(2)->modulate().a, 1.0f);
    EXPECT_FALSE(group(3)->is_visible());
}

TEST_F(TownSceneryTest, CloudsDimAtNightAndSpeedTweensLastTheDifference) {
    auto* cloud = tree.root()->make_child<game::Cloud>();
    log.prints();
    EXPECT_GE(cloud->emitter().amount(), 12);
    EXPECT_LE(cloud->emitter().amount(), 39);
    EXPECT_EQ(cloud->restarts(), 1);

    // Set before change_day, so that the change lands on night.
    svc().global_tree.set_row("day_night", {1.0, 0.0, false});
    svc().weather.change_day();
    run(1.1);
    EXPECT_FLOAT_EQ(cloud->alpha(), game::Cloud::NIGHT_ALPHA);

    // Read before change, as the tween starts from this speed.
    const float before = cloud->emitter().speed_scale();
    cloud->change();
    const double d = cloud->speed_change_duration();
    run(d + 0.05);
    // Speed moves by one unit a second, up or down: a change of 0.4 takes 0.4 seconds. The extra
    // 0.05 above lets the tween end.
    EXPECT_NEAR(std::abs(cloud->emitter().speed_scale() - before), d, 1e-4);

    cloud->show_cloud(false);
    EXPECT_FALSE(cloud->emitter().is_emitting());
    cloud->show_cloud(true);
    EXPECT_TRUE(cloud->emitter().is_emitting());
    // The one restart dates from creation; hiding and showing only switch emission off and on.
    EXPECT_EQ(cloud->restarts(), 1);  // no second restart
}

}  // namespace
