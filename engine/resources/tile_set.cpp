/*
 * Stores tiles in a vector indexed by id, where gaps are undefined entries that tile() reports as
 * nullptr.
 */
#include "engine/resources/tile_set.hpp"

namespace engine {

void TileSet::set_tile(int id, TextureId texture, const Rect2& region) {
    if (id < 0) return;
    // The vector is as long as the highest id requires: id 1000 alone makes 1001 entries.
    if (static_cast<std::size_t>(id) >= tiles_.size()) tiles_.resize(static_cast<std::size_t>(id) + 1);
    tiles_[static_cast<std::size_t>(id)] = Tile{texture, region, true};
}

void TileSet::add_atlas(TextureId texture, int columns, int rows, int first_id) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            set_tile(first_id + r * columns + c, texture,
                     Rect2{Vec2{c * cell_size_.x, r * cell_size_.y}, cell_size_});
}

void TileSet::remove_tile(int id) {
    // Reset rather than erased, so the other ids keep their index.
    if (id >= 0 && static_cast<std::size_t>(id) < tiles_.size()) tiles_[static_cast<std::size_t>(id)] = Tile{};
}

const TileSet::Tile* TileSet::tile(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= tiles_.size()) return nullptr;
    const Tile& t = tiles_[static_cast<std::size_t>(id)];
    return t.defined ? &t : nullptr;
}

}  // namespace engine
