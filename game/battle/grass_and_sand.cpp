/*
 * Builds the ground the figures walk on: grass and dirt tiles painted from noise, the strips
 * between them, and the grid that paths are searched on. Entering the tree makes the tile set and
 * paints a first map; fill_noise can repaint it later from another seed. Painting and smoothing
 * work on a flat array of the region, and the tile layer gets the finished result, from which the
 * border masks are computed. The walking grid is built apart from the tiles, and only for a ground
 * made with setup, so path calls should wait until navigation_ready_ is set.
 */
#include "game/battle/grass_and_sand.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/simplex_noise.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/resources/tile_set.hpp"
#include "engine/scene/tile_map_layer.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "engine/time/task.hpp"
#include "engine/util/random.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/services.hpp"

namespace game {

namespace {

// NOISE_END is exclusive, so the plain difference is the number of columns, and likewise of rows.
constexpr int kColumns = GrassAndSand::NOISE_END.x - GrassAndSand::NOISE_START.x;
constexpr int kRows = GrassAndSand::NOISE_END.y - GrassAndSand::NOISE_START.y;
// Where the tiles lie under the town's strolling rectangle, and the walking grid around it.
constexpr engine::Vec2 kTilesAt{-1220.0f, 0.0f};
constexpr engine::Vec2 kWalkFrom{-1120.0f, 170.0f};
constexpr engine::Vec2 kWalkCell{20.0f, 20.0f};
// 58 by 17 cells of 20 by 20 cover an area of 1160 by 340.
constexpr engine::Vec2i kWalkSize{58, 17};
constexpr engine::Vec2 kStartMarker{-420.0f, 340.0f};
constexpr engine::Vec2 kOutMarker{-1100.0f, 340.0f};
constexpr engine::Color kBorder{0.18f, 0.42f, 0.13f, 1.0f};
// Columns of plain grass painted past the generated region, under the battlefield's far side
// (the portals), which the region does not reach: the view there is never bare.
constexpr int kFieldColumns = 24;

// The region's tiles, row by row; outside it a neighbour counts as no tile.
using Grid = std::vector<int>;

int at(const Grid& g, int x, int y) {
    const int cx = x - GrassAndSand::NOISE_START.x, cy = y - GrassAndSand::NOISE_START.y;
    if (cx < 0 || cy < 0 || cx >= kColumns || cy >= kRows) return engine::TileMapLayer::kEmpty;
    return g[static_cast<std::size_t>(cy * kColumns + cx)];
}

// One pass towards t over the grid as it stood before the pass.
void smooth_grid(Grid& g, int t) {
    // Neighbours are counted in this copy, so a cell changed earlier in the pass does not pull its
    // neighbours along and the scan order has no effect on the result.
    const Grid before = g;
    for (int y = GrassAndSand::NOISE_START.y; y < GrassAndSand::NOISE_END.y; ++y)
        for (int x = GrassAndSand::NOISE_START.x; x < GrassAndSand::NOISE_END.x; ++x) {
            int& cell = g[static_cast<std::size_t>((y - GrassAndSand::NOISE_START.y) * kColumns + (x - GrassAndSand::NOISE_START.x))];
            if (cell == t) continue;
            int count = 0;
            for (const engine::Vec2i d : GrassAndSand::POSITIONS) count += at(before, x + d.x, y + d.y) == t;
            // Cells only ever turn into t here. Neighbours beyond the region add nothing to the
            // count, so a cell on its rim needs its six from fewer candidates.
            if (count >= 6) cell = t;
        }
}

Grid read_grid(const engine::TileMapLayer& map) {
    Grid g(static_cast<std::size_t>(kColumns * kRows));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            g[static_cast<std::size_t>(y * kColumns + x)] =
                map.get_cell({x + GrassAndSand::NOISE_START.x, y + GrassAndSand::NOISE_START.y});
    return g;
}

// Touches the region alone, so the plain grass columns painted beyond it survive a repaint.
void write_grid(engine::TileMapLayer& map, const Grid& g) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            map.set_cell({x + GrassAndSand::NOISE_START.x, y + GrassAndSand::NOISE_START.y},
                         g[static_cast<std::size_t>(y * kColumns + x)]);
}

bool in_region(engine::Vec2i c) {
    return c.x >= GrassAndSand::NOISE_START.x && c.x < GrassAndSand::NOISE_END.x &&
           c.y >= GrassAndSand::NOISE_START.y && c.y < GrassAndSand::NOISE_END.y;
}

// Draws the edge strips where dirt meets grass, from the ground's border masks.
class Borders : public engine::Node2D {
public:
    // Keeps a reference, which holds because the ground owns this node as its child.
    explicit Borders(const GrassAndSand& ground) : engine::Node2D("Borders"), ground_(ground) {}

protected:
    void draw() override {
        const float s = GrassAndSand::TILE_PIXELS;
        const float w = 2.0f;
        for (int y = GrassAndSand::NOISE_START.y; y < GrassAndSand::NOISE_END.y; ++y)
            for (int x = GrassAndSand::NOISE_START.x; x < GrassAndSand::NOISE_END.x; ++x) {
                const int mask = ground_.border({x, y});
                if (!mask) continue;
                const engine::Vec2 p{x * s, y * s};
                // The bits stand for left 1, top 2, right 4 and bottom 8, the order of kSides in
                // compute_borders; change both together. A mask of 5 draws the left and right
                // strips, which lie within the dirt tile's own square.
                if (mask & 1) draw_rect({p, {w, s}}, kBorder);
                if (mask & 2) draw_rect({p, {s, w}}, kBorder);
                if (mask & 4) draw_rect({{p.x + s - w, p.y}, {w, s}}, kBorder);
                if (mask & 8) draw_rect({{p.x, p.y + s - w}, {s, w}}, kBorder);
            }
    }

private:
    const GrassAndSand& ground_;
};

}  // namespace

GrassAndSand::GrassAndSand(bool setup, bool logo) : engine::Node2D("GrassAndSand"), setup_(setup), logo_(logo) {
    tiles_ = make_child<engine::TileMapLayer>("Tiles");
    tiles_->set_position(kTilesAt);
    auto* borders = make_child<Borders>(*this);
    // The same offset as the tiles, since the strips are drawn at cell times TILE_PIXELS and must
    // fall on their cells.
    borders->set_position(kTilesAt);
    layer_ = make_child<engine::YSortNode>("Characters");
    start_marker_ = make_child<engine::Node2D>("Start");
    start_marker_->set_position(kStartMarker);
    out_marker_ = make_child<engine::Node2D>("Out");
    out_marker_->set_position(kOutMarker);
}

GrassAndSand::~GrassAndSand() = default;

void GrassAndSand::enter_tree() {
    // Each ground works on its own copy of the tile set.
    tile_set_ = std::make_shared<engine::TileSet>(engine::Vec2{TILE_PIXELS, TILE_PIXELS});
    const engine::TextureId grass = engine::textures().load("art/town/grass.png");
    const engine::TextureId dirt = engine::textures().load("art/town/dirt.png");
    tile_set_->set_tile(GRASS_INDEX, grass, {{0, 0}, {64, 64}});
    tile_set_->set_tile(DIRT_INDEX, dirt, {{0, 0}, {64, 64}});
    tiles_->set_tile_set(tile_set_);
    // Starts at NOISE_END.x, the first column outside the region, so it never overlaps the noise
    // map. A logo ground gets neither these columns nor the first map.
    if (!logo_)
        for (int y = NOISE_START.y; y < NOISE_END.y; ++y)
            for (int x = NOISE_END.x; x < NOISE_END.x + kFieldColumns; ++x) tiles_->set_cell({x, y}, GRASS_INDEX);
    if (!logo_ && has_services()) fill_noise(static_cast<std::uint64_t>(svc().times.seed_today()));
}

void GrassAndSand::ready() {
    // Without setup no walking grid is built and navigation_ready_ is not set here.
    if (!setup_) return;
    engine::run(this, [this]() -> engine::Task {
        build_navigation();
        // The rest runs one physics frame later. The flag is set last, so whoever sees it true
        // finds the grid, origin and out_end in place.
        co_await engine::next_physics_frame();
        origin = start_marker_->position();
        out_end = out_marker_->position();
        navigation_ready_ = true;
    });
}

void GrassAndSand::build_navigation() {
    // Starts over with an open grid and then blocks the stored obstacles, so those added before
    // this point count as well.
    navigation_ = engine::NavigationGrid({0, 0}, kWalkSize, kWalkCell, kWalkFrom);
    navigation_.fill(true);
    for (const engine::Rect2& r : obstacles_) block(r);
}

void GrassAndSand::add_obstacle(engine::Rect2 rect) {
    obstacles_.push_back(rect);
    // A size of zero means the grid is not built yet. The rectangle then waits in obstacles_ until
    // build_navigation blocks it.
    if (navigation_.size().x > 0) block(rect);
}

// Every cell whose area meets the rectangle: a figure walking between cell centres then keeps
// half a cell clear of the obstacle's edge.
void GrassAndSand::block(engine::Rect2 rect) {
    // Both corner cells belong to the blocked range, hence the <= in the loops.
    const engine::Vec2i first = navigation_.cell_at(rect.position);
    const engine::Vec2i last = navigation_.cell_at(rect.end());
    for (int y = first.y; y <= last.y; ++y)
        for (int x = first.x; x <= last.x; ++x) navigation_.set_walkable({x, y}, false);
}

bool GrassAndSand::walkable(engine::Vec2 point) const { return navigation_.is_walkable(navigation_.cell_at(point)); }

std::uint64_t GrassAndSand::noise_seed(std::uint64_t seed, bool* preset) {
    // A generator of its own, so choosing the map leaves every later draw of the game's as it was.
    engine::Random random(seed);
    // About nine seeds in ten lead to one of the preset maps, and the rest are used as they are.
    // The generator starts from the seed itself, so the same seed gives the same choice again.
    const bool use_preset = random.randf() > 0.1;
    if (preset) *preset = use_preset;
    if (!use_preset) return seed;
    // The remainder keeps the index inside the table whatever its length.
    return C::MAP_SEEDS[random.randi() % C::MAP_SEEDS.size()];
}

void GrassAndSand::fill_noise(std::uint64_t seed) {
    bool preset = false;
    const std::uint64_t used = noise_seed(seed, &preset);
    // Holds the seed the map was really painted from, which differs from the argument when a
    // preset was picked.
    last_seed_ = used;
    if (has_services()) svc().test.p(std::string(preset ? "Preset" : "Random") + " Map Seed " + std::to_string(used));
    Grid grid = paint(used);
    // The order shapes the map: two grass passes wear away thin dirt, then one dirt pass fills
    // small grass gaps in what is left. Swapping them would let the grass eat into the filled
    // patches.
    smooth_grid(grid, GRASS_INDEX);
    smooth_grid(grid, GRASS_INDEX);
    smooth_grid(grid, DIRT_INDEX);
    write_grid(*tiles_, grid);
    // Reads the tile layer, so it has to follow write_grid.
    compute_borders();
}

std::vector<int> GrassAndSand::paint(std::uint64_t seed) const {
    engine::SimplexNoise noise(seed);
    noise.period = 5.0;
    noise.octaves = 3;
    noise.persistence = 0.5;
    noise.lacunarity = 2.0;
    // Rounds up, so a last block that is only partly inside the region still has its noise pixel.
    // Ten columns in blocks of four would give (10 + 3) / 4 = 3.
    const int width = (kColumns + CELL_SIZE - 1) / CELL_SIZE;
    const int height = (kRows + CELL_SIZE - 1) / CELL_SIZE;
    const std::vector<std::uint8_t> grey = noise.image(0, 0, width, height);
    Grid grid(static_cast<std::size_t>(kColumns * kRows));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            // Whole-number division gives the tiles of one CELL_SIZE square the same noise pixel,
            // so the raw map consists of square patches that the smoothing then rounds.
            const std::uint8_t g = grey[static_cast<std::size_t>((y / CELL_SIZE) * width + x / CELL_SIZE)];
            // The limit lies at 127.5: a grey of 127 gives grass and 128 gives dirt.
            grid[static_cast<std::size_t>(y * kColumns + x)] = g / 255.0 > 0.5 ? DIRT_INDEX : GRASS_INDEX;
        }
    return grid;
}

// One pass on a given layer, read and written back as a whole. The border masks are not renewed
// here.
void GrassAndSand::smooth(engine::TileMapLayer& map, int t) {
    Grid grid = read_grid(map);
    smooth_grid(grid, t);
    write_grid(map, grid);
}

void GrassAndSand::compute_borders() {
    // Cleared first, so a cell that turned from dirt to grass loses its old mask. Masks are then
    // set on dirt cells alone, which puts a strip on one side of an edge and not on both.
    borders_.assign(static_cast<std::size_t>(kColumns * kRows), 0);
    static constexpr engine::Vec2i kSides[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int y = NOISE_START.y; y < NOISE_END.y; ++y)
        for (int x = NOISE_START.x; x < NOISE_END.x; ++x) {
            const int here = tiles_->get_cell({x, y});
            if (here != DIRT_INDEX) continue;
            std::uint8_t mask = 0;
            for (int s = 0; s < 4; ++s) {
                const engine::Vec2i n{x + kSides[s].x, y + kSides[s].y};
                // Side s sets bit 1 << s: grass to the left (s = 0) and below (s = 3) gives 1 + 8
                // = 9. The region test comes first, so dirt in the last column gets no strip
                // towards the plain grass painted beyond it.
                if (in_region(n) && tiles_->get_cell(n) == GRASS_INDEX) mask |= static_cast<std::uint8_t>(1 << s);
            }
            borders_[static_cast<std::size_t>((y - NOISE_START.y) * kColumns + (x - NOISE_START.x))] = mask;
        }
    // The strips are drawn from the masks, so new masks show only after a redraw. The cast relies
    // on the child of this name being the Node2D made in the constructor.
    if (auto* b = find_child("Borders")) static_cast<engine::Node2D*>(b)->queue_redraw();
}

int GrassAndSand::border(engine::Vec2i cell) const {
    // The masks are empty until the first map is painted, and drawing may ask before that.
    if (!in_region(cell) || borders_.empty()) return 0;
    return borders_[static_cast<std::size_t>((cell.y - NOISE_START.y) * kColumns + (cell.x - NOISE_START.x))];
}

int GrassAndSand::tile(engine::Vec2i cell) const { return tiles_->get_cell(cell); }

std::vector<engine::Vec2> GrassAndSand::create_path(engine::Vec2 start, engine::Vec2 end) const {
    // An empty path while the game is quitting, so callers must cope with a path that has no
    // points.
    if (has_services() && svc().global.quitting()) return {};
    return navigation_.find_path(start, end, true);
}

engine::Vec2 GrassAndSand::random_position() const {
    engine::Random& r = engine::global_random();
    return {static_cast<float>(r.randf_range(START.x, END.x)), static_cast<float>(r.randf_range(START.y, END.y))};
}

std::vector<engine::Vec2> GrassAndSand::move(engine::Vec2 start, engine::Vec2 end) const {
    // Compared before the clamp, which could turn the marker value into an ordinary point. Other
    // goals are pulled into the strolling rectangle, so a goal outside it ends at its edge.
    if (end == NO_GOAL) return create_path(start, random_position());
    return create_path(start, {std::clamp(end.x, START.x, END.x), std::clamp(end.y, START.y, END.y)});
}

// Uses out_end as it stands, without the clamp that move applies. It takes the marker's place once
// the task in ready has run.
std::vector<engine::Vec2> GrassAndSand::out(engine::Vec2 start) const { return create_path(start, out_end); }

engine::Vec2 GrassAndSand::start_position() const {
    // Walks a path to a random goal in thought and takes its last point, so the figure begins
    // where the grid can be reached from origin. With no path it begins at origin itself.
    const std::vector<engine::Vec2> path = create_path(origin, random_position());
    return path.empty() ? origin : path.back();
}

// The node passes to the sorted layer, which lets figures further down be drawn over those behind
// them.
void GrassAndSand::add(std::unique_ptr<engine::Node> node) { layer_->add_child(std::move(node)); }

}  // namespace game
