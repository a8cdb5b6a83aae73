#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/resources/tile_set.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {

// A grid of tiles. Cell (x, y) covers [x, x + 1) × [y, y + 1) cells of the tile set's cell size
// in the node's space; cells are drawn row by row, top row first.
class TileMapLayer : public Node2D {
public:
    static constexpr int kEmpty = -1;

    using Node2D::Node2D;

    void set_tile_set(std::shared_ptr<const TileSet> tile_set);
    const std::shared_ptr<const TileSet>& tile_set() const { return tile_set_; }
    Vec2 cell_size() const { return tile_set_ ? tile_set_->cell_size() : Vec2{16, 16}; }

    // Setting kEmpty erases the cell.
    void set_cell(Vec2i cell, int tile);
    void erase_cell(Vec2i cell) { set_cell(cell, kEmpty); }
    int get_cell(Vec2i cell) const;
    void clear();
    std::size_t cell_count() const { return cells_.size(); }
    // Used cells, row by row.
    std::vector<Vec2i> used_cells() const;
    // The smallest cell rectangle holding every used cell: position and size in cells.
    Rect2 used_rect() const;

    Vec2 map_to_local(Vec2i cell) const;  // the cell's centre
    Vec2i local_to_map(Vec2 local) const;

    Signal<> changed;

protected:
    void draw() override;

private:
    struct RowMajor {
        bool operator()(Vec2i a, Vec2i b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
    };
    std::shared_ptr<const TileSet> tile_set_;
    std::map<Vec2i, int, RowMajor> cells_;
};

}  // namespace engine
