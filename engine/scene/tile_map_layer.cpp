/*
 * Stores tile ids in a map ordered by row, then column, and draws them with the current tile set.
 * Edits that alter the map queue a redraw and then emit changed, so listeners see the new state;
 * edits that alter nothing return early.
 */
#include "engine/scene/tile_map_layer.hpp"

#include <climits>
#include <cmath>

namespace engine {

void TileMapLayer::set_tile_set(std::shared_ptr<const TileSet> tile_set) {
    tile_set_ = std::move(tile_set);
    queue_redraw();
    changed.emit();
}

void TileMapLayer::set_cell(Vec2i cell, int tile) {
    // Any negative id erases, not just kEmpty, so negative ids are never stored.
    if (tile < 0) {
        if (cells_.erase(cell) == 0) return;
    } else {
        // One lookup serves both cases: a new cell is inserted, while an existing one is left for
        // the comparison below.
        auto [it, added] = cells_.try_emplace(cell, tile);
        if (!added) {
            if (it->second == tile) return;
            it->second = tile;
        }
    }
    queue_redraw();
    changed.emit();
}

int TileMapLayer::get_cell(Vec2i cell) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? kEmpty : it->second;
}

void TileMapLayer::clear() {
    if (cells_.empty()) return;
    cells_.clear();
    queue_redraw();
    changed.emit();
}

std::vector<Vec2i> TileMapLayer::used_cells() const {
    std::vector<Vec2i> out;
    out.reserve(cells_.size());
    for (const auto& [cell, tile] : cells_) out.push_back(cell);
    return out;
}

Rect2 TileMapLayer::used_rect() const {
    if (cells_.empty()) return {};
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const auto& [c, tile] : cells_) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // The maximum is inclusive, hence the + 1: columns 2 to 5 give a width of 4.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

Vec2 TileMapLayer::map_to_local(Vec2i cell) const {
    const Vec2 size = cell_size();
    return {(cell.x + 0.5f) * size.x, (cell.y + 0.5f) * size.y};
}

Vec2i TileMapLayer::local_to_map(Vec2 local) const {
    const Vec2 size = cell_size();
    // Floor before the cast, which truncates toward zero: with 16-pixel cells, x = -1 belongs to
    // cell -1, not 0.
    return {static_cast<int>(std::floor(local.x / size.x)), static_cast<int>(std::floor(local.y / size.y))};
}

void TileMapLayer::draw() {
    if (!tile_set_) return;
    const Vec2 size = tile_set_->cell_size();
    for (const auto& [cell, id] : cells_) {
        const TileSet::Tile* t = tile_set_->tile(id);
        if (!t) continue;  // an id the set does not know draws nothing
        draw_texture_rect_region(t->texture, Rect2{Vec2{cell.x * size.x, cell.y * size.y}, size}, t->region);
    }
}

}  // namespace engine
