#pragma once
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

// Tiles by id: each a region of an atlas texture, drawn into one cell of `cell_size` pixels.
class TileSet {
public:
    struct Tile {
        TextureId texture = 0;
        Rect2 region;
        bool defined = false;
    };

    explicit TileSet(Vec2 cell_size = {16, 16}) : cell_size_(cell_size) {}

    Vec2 cell_size() const { return cell_size_; }
    void set_cell_size(Vec2 size) { cell_size_ = size; }

    // Ids are small non-negative numbers chosen by the caller (grass 5, dirt 6, ...).
    void set_tile(int id, TextureId texture, const Rect2& region);
    // Tiles for every cell of an atlas laid out in columns × rows cells of cell_size, with ids
    // first_id, first_id + 1, ... row by row.
    void add_atlas(TextureId texture, int columns, int rows, int first_id = 0);
    void remove_tile(int id);
    const Tile* tile(int id) const;
    bool has_tile(int id) const { return tile(id) != nullptr; }

private:
    Vec2 cell_size_;
    std::vector<Tile> tiles_;  // by id
};

}  // namespace engine
