#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec2.hpp"
#include "engine/nav/navigation_grid.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {
class TileMapLayer;
class TileSet;
class YSortNode;
}  // namespace engine

namespace game {

// The town's ground: a tile map of grass and dirt grown from a noise seed, with the walking area
// of the wanderers and the depth-sorted layer they walk in. Nine seeds in ten are swapped for one
// of the preset seeds, which give good-looking ground.
class GrassAndSand : public engine::Node2D {
public:
    static constexpr engine::Vec2i NOISE_START{7, -3};
    static constexpr engine::Vec2i NOISE_END{118, 38};  // not included
    static constexpr int CELL_SIZE = 2;
    static constexpr int GRASS_INDEX = 5;
    static constexpr int DIRT_INDEX = 6;
    static constexpr engine::Vec2 START{-1000.0f, 190.0f};
    static constexpr engine::Vec2 END{0.0f, 490.0f};
    // The eight neighbours, then the four orthogonal ones again: those weigh twice.
    static constexpr std::array<engine::Vec2i, 12> POSITIONS = {{
        {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1},
        {-1, 0}, {0, -1}, {1, 0}, {0, 1},
    }};
    // A drop point standing for a missing goal: a random goal instead.
    static constexpr engine::Vec2 NO_GOAL{1.0f, 1.0f};
    static constexpr float TILE_PIXELS = 16.0f;

    // setup: builds the walking area (the town's copy); logo: keeps its painted tiles.
    explicit GrassAndSand(bool setup = true, bool logo = false);
    ~GrassAndSand() override;

    // The seed the ground is painted with: the given one when its first draw is at most 0.1,
    // else one of the ten presets, chosen by the same seed.
    static std::uint64_t noise_seed(std::uint64_t seed, bool* preset = nullptr);
    // Regrows the ground from a seed: paint, three smoothing passes, borders.
    void fill_noise(std::uint64_t seed);
    std::uint64_t last_seed() const { return last_seed_; }

    // One pass towards tile t: every other cell with a weighted neighbour count of t of at least
    // 6 (of 12) turns to t, all at once.
    static void smooth(engine::TileMapLayer& map, int t);
    // Border shapes: per cell of the region, a mask of the four orthogonal neighbours that hold
    // the other tile (1 left, 2 up, 4 right, 8 down).
    int border(engine::Vec2i cell) const;

    engine::TileMapLayer& tiles() const { return *tiles_; }
    int tile(engine::Vec2i cell) const;

    // ---- Walking ------------------------------------------------------------------------------
    // The shortest path, ending at the reachable point nearest the goal; empty while quitting.
    std::vector<engine::Vec2> create_path(engine::Vec2 start, engine::Vec2 end) const;
    engine::Vec2 random_position() const;
    // To `end` clamped into the strolling rectangle; NO_GOAL means a random goal.
    std::vector<engine::Vec2> move(engine::Vec2 start, engine::Vec2 end) const;
    std::vector<engine::Vec2> out(engine::Vec2 start) const;
    // Where a new wanderer stands: the end of a path from the entry to a random goal.
    engine::Vec2 start_position() const;
    void add(std::unique_ptr<engine::Node> node);
    // Marks a rectangle (this node's space) as not walkable: the buildings, the castle and the
    // wish pool stand there. Kept, so the walking area built later leaves it out too.
    void add_obstacle(engine::Rect2 rect);
    const std::vector<engine::Rect2>& obstacles() const { return obstacles_; }
    // Whether a point lies on the walking area.
    bool walkable(engine::Vec2 point) const;
    engine::YSortNode& layer() const { return *layer_; }
    bool navigation_ready() const { return navigation_ready_; }

    engine::Vec2 origin;   // the entry ("Start" marker)
    engine::Vec2 out_end;  // the exit ("Out" marker)

protected:
    void enter_tree() override;
    void ready() override;

private:
    std::vector<int> paint(std::uint64_t seed) const;
    void compute_borders();
    void build_navigation();
    void block(engine::Rect2 rect);

    bool setup_;
    bool logo_;
    bool navigation_ready_ = false;
    std::uint64_t last_seed_ = 0;
    engine::TileMapLayer* tiles_ = nullptr;
    engine::YSortNode* layer_ = nullptr;
    engine::Node2D* start_marker_ = nullptr;
    engine::Node2D* out_marker_ = nullptr;
    std::shared_ptr<engine::TileSet> tile_set_;
    engine::NavigationGrid navigation_;
    std::vector<std::uint8_t> borders_;
    std::vector<engine::Rect2> obstacles_;
};

}  // namespace game
