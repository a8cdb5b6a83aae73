#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"
#include "engine/util/random.hpp"

namespace engine {

class TileMapLayer;

// Walkable cells on a rectangular grid placed in the world. Paths move between cell centres in
// eight directions; a diagonal step is allowed only when both cells beside it are walkable, so
// paths never cut a corner. Every result depends only on the grid and the arguments.
class NavigationGrid {
public:
    NavigationGrid() = default;
    // Cells first_cell .. first_cell + size - 1, each cell_size pixels, cell (0, 0) at `origin`.
    NavigationGrid(Vec2i first_cell, Vec2i size, Vec2 cell_size, Vec2 origin = {});

    // Cells holding a tile for which `walkable` says yes, over the map's used rectangle, in the
    // map's local space.
    static NavigationGrid from_tile_map(const TileMapLayer& map, const std::function<bool(int tile)>& walkable);

    Vec2i first_cell() const { return first_; }
    Vec2i size() const { return size_; }
    Vec2 cell_size() const { return cell_size_; }
    bool contains(Vec2i cell) const;

    void set_walkable(Vec2i cell, bool walkable);  // cells outside the grid are ignored
    bool is_walkable(Vec2i cell) const;             // false outside the grid
    void fill(bool walkable);
    std::size_t walkable_count() const;

    Vec2i cell_at(Vec2 point) const;
    Vec2 cell_center(Vec2i cell) const;

    // The walkable cell nearest to `cell` (by distance between centres; ties go to the upper,
    // then the left one), or nothing on a grid with no walkable cell.
    std::optional<Vec2i> nearest_walkable_cell(Vec2i cell) const;
    std::optional<Vec2> nearest_walkable_point(Vec2 point) const;

    // The path from `from` to `to`: `from` itself (or, off the walkable cells, the nearest walkable
    // centre), the cell centres where the path turns, and `to` (or, when `to` is off the walkable
    // cells, the centre of the walkable cell nearest to it). Empty when the goal can't be reached;
    // with `allow_partial` such a path ends instead at the reachable cell nearest the goal.
    std::vector<Vec2> find_path(Vec2 from, Vec2 to, bool allow_partial = false) const;
    // The cells of the shortest path, both ends included; empty when there is none.
    std::vector<Vec2i> find_cell_path(Vec2i from, Vec2i to) const;

    // A point uniformly distributed over the walkable area.
    std::optional<Vec2> random_walkable_point(Random& random) const;

private:
    int index_of(Vec2i cell) const { return (cell.y - first_.y) * size_.x + (cell.x - first_.x); }
    Vec2i cell_of(int index) const { return {first_.x + index % size_.x, first_.y + index / size_.x}; }
    // A* from `start` towards `goal`; fills `came_from` and returns the cell it ended on (the goal,
    // or the explored cell nearest to it).
    int search(int start, int goal, std::vector<int>& came_from) const;
    // Walks `came_from_` back from `reached` into `cells_`, start first.
    void trace_back(int reached) const;

    Vec2i first_;
    Vec2i size_;
    Vec2 cell_size_{16, 16};
    Vec2 origin_;
    std::vector<unsigned char> walkable_;

    // A search's working lists, kept from one search to the next so that the paths asked all
    // through play make none of them again (one search at a time, on the thread that owns the grid).
    struct Open {
        float f;
        float h;
        int index;
        // Smallest f first; then nearer the goal; then the lower index, so ties never depend on
        // the heap's internals.
        bool operator<(const Open& o) const {
            if (f != o.f) return f > o.f;
            if (h != o.h) return h > o.h;
            return index > o.index;
        }
    };
    mutable std::vector<float> cost_;
    mutable std::vector<unsigned char> closed_;
    mutable std::vector<int> came_from_;
    mutable std::vector<Open> open_;
    mutable std::vector<Vec2i> cells_;
};

}  // namespace engine
