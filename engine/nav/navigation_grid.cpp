/*
 * Finds walkable cells and routes on a grid stored as one byte per cell, row by row. World points
 * become cells, cells become indices, A* runs on the indices, and its parent links are traced back
 * into cells and then into world points. The searches share mutable working lists even though the
 * methods are const, so each search overwrites the last one's results.
 */
#include "engine/nav/navigation_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/tile_map_layer.hpp"

namespace engine {
namespace {

constexpr float kDiagonal = 1.41421356f;

// Octile distance: the exact cost of an unobstructed 8-direction path.
float octile(Vec2i a, Vec2i b) {
    // The shorter axis is covered by diagonals and the rest by straight steps: for dx 3 and dy 1
    // that is 2 + 1.41 = 3.41.
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return static_cast<float>(std::max(dx, dy) - std::min(dx, dy)) + kDiagonal * static_cast<float>(std::min(dx, dy));
}

// The order matters: among equally cheap routes to a cell the first one found is kept, so
// reordering the steps can change which path is returned.
constexpr Vec2i kSteps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

// Negative sizes become 0, and all cells start unwalkable.
NavigationGrid::NavigationGrid(Vec2i first_cell, Vec2i size, Vec2 cell_size, Vec2 origin)
    : first_(first_cell), size_{std::max(0, size.x), std::max(0, size.y)}, cell_size_(cell_size), origin_(origin) {
    walkable_.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y), 0);
}

NavigationGrid NavigationGrid::from_tile_map(const TileMapLayer& map, const std::function<bool(int)>& walkable) {
    const Rect2 used = map.used_rect();
    NavigationGrid grid({static_cast<int>(used.position.x), static_cast<int>(used.position.y)},
                        {static_cast<int>(used.size.x), static_cast<int>(used.size.y)}, map.cell_size());
    // Cells without a tile are not visited and keep their unwalkable default.
    for (const Vec2i c : map.used_cells())
        if (walkable(map.get_cell(c))) grid.set_walkable(c, true);
    return grid;
}

bool NavigationGrid::contains(Vec2i c) const {
    return c.x >= first_.x && c.y >= first_.y && c.x < first_.x + size_.x && c.y < first_.y + size_.y;
}

void NavigationGrid::set_walkable(Vec2i cell, bool walkable) {
    if (contains(cell)) walkable_[static_cast<std::size_t>(index_of(cell))] = walkable ? 1 : 0;
}

bool NavigationGrid::is_walkable(Vec2i cell) const {
    return contains(cell) && walkable_[static_cast<std::size_t>(index_of(cell))] != 0;
}

void NavigationGrid::fill(bool walkable) { std::fill(walkable_.begin(), walkable_.end(), walkable ? 1 : 0); }

std::size_t NavigationGrid::walkable_count() const {
    // Counts bytes equal to 1, so writers must store exactly 0 or 1.
    return static_cast<std::size_t>(std::count(walkable_.begin(), walkable_.end(), 1));
}

Vec2i NavigationGrid::cell_at(Vec2 p) const {
    const Vec2 local = (p - origin_) / cell_size_;
    // floor, not a plain cast, keeps cells left of or above the origin apart: -0.5 belongs to cell
    // -1, not 0.
    return {static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))};
}

Vec2 NavigationGrid::cell_center(Vec2i c) const {
    return origin_ + Vec2{(c.x + 0.5f) * cell_size_.x, (c.y + 0.5f) * cell_size_.y};
}

// The starting cell may lie outside the grid. `reach` is the distance to the farthest grid edge,
// so the rings can cover the whole grid: from x = -3 with columns 0 to 4 it is at least 7.
std::optional<Vec2i> NavigationGrid::nearest_walkable_cell(Vec2i cell) const {
    if (is_walkable(cell)) return cell;
    if (size_.x == 0 || size_.y == 0) return std::nullopt;
    // Grow square rings around the cell; a cell on ring r is at least r away, so once the best
    // found is closer than the ring nothing further out can beat it.
    const int reach = std::max({std::abs(cell.x - first_.x), std::abs(cell.x - (first_.x + size_.x - 1)),
                                std::abs(cell.y - first_.y), std::abs(cell.y - (first_.y + size_.y - 1))});
    std::optional<Vec2i> best;
    long best_d = std::numeric_limits<long>::max();
    auto consider = [&](Vec2i c) {
        if (!is_walkable(c)) return;
        const long dx = c.x - cell.x, dy = c.y - cell.y;
        const long d = dx * dx + dy * dy;
        // Reading `best` in the tie test relies on best_d having dropped from its maximum, which
        // happens together with setting `best`.
        if (d < best_d || (d == best_d && (c.y < best->y || (c.y == best->y && c.x < best->x)))) {
            best_d = d;
            best = c;
        }
    };
    for (int r = 1; r <= reach; ++r) {
        // The comparison is strict so that ties on the next ring still count. An offset of (3, 4)
        // found on ring 4 has squared distance 25, and ring 5 can still offer (0, -5), which wins
        // as the upper cell.
        if (best && static_cast<long>(r) * r > best_d) break;
        for (int x = cell.x - r; x <= cell.x + r; ++x) {
            consider({x, cell.y - r});
            consider({x, cell.y + r});
        }
        // The rows above already covered the corners, so the columns leave them out.
        for (int y = cell.y - r + 1; y <= cell.y + r - 1; ++y) {
            consider({cell.x - r, y});
            consider({cell.x + r, y});
        }
    }
    return best;
}

// A point on a walkable cell comes back unchanged; otherwise the result is a cell centre, not the
// closest point on that cell's edge.
std::optional<Vec2> NavigationGrid::nearest_walkable_point(Vec2 point) const {
    const Vec2i c = cell_at(point);
    if (is_walkable(c)) return point;
    auto near = nearest_walkable_cell(c);
    if (!near) return std::nullopt;
    return cell_center(*near);
}

// Both indices must be valid cells. The start keeps -1 in `came_from`, since no route to it can
// cost less than 0, and that ends the trace back.
int NavigationGrid::search(int start, int goal, std::vector<int>& came_from) const {
    const std::size_t n = walkable_.size();
    came_from.assign(n, -1);
    std::vector<float>& cost = cost_;
    std::vector<unsigned char>& closed = closed_;
    cost.assign(n, std::numeric_limits<float>::infinity());
    closed.assign(n, 0);
    const Vec2i goal_cell = cell_of(goal);

    // A heap on a kept list, in the order a priority queue of Open would give.
    std::vector<Open>& open = open_;
    open.clear();
    auto push = [&open](Open o) {
        open.push_back(o);
        std::push_heap(open.begin(), open.end());
    };
    cost[static_cast<std::size_t>(start)] = 0;
    const float h0 = octile(cell_of(start), goal_cell);
    push({h0, h0, start});
    int nearest = start;
    float nearest_h = h0;

    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end());
        const Open top = open.back();
        open.pop_back();
        const auto at = static_cast<std::size_t>(top.index);
        // A cell whose cost improves is pushed again instead of being updated in the heap, so
        // outdated entries surface later and are skipped here.
        if (closed[at]) continue;
        closed[at] = 1;
        // Tracks the closed cell with the lowest estimate to the goal, the lower index winning
        // ties; it is the answer if the goal is never popped.
        if (top.h < nearest_h || (top.h == nearest_h && top.index < nearest)) {
            nearest_h = top.h;
            nearest = top.index;
        }
        // Tested when popped, not when pushed, because a cheaper route to the goal may still be
        // waiting in the heap.
        if (top.index == goal) return goal;
        const Vec2i c = cell_of(top.index);
        for (const Vec2i step : kSteps) {
            const Vec2i next{c.x + step.x, c.y + step.y};
            if (!is_walkable(next)) continue;
            const bool diagonal = step.x != 0 && step.y != 0;
            // Both side cells must be open, so (1, 1) from (0, 0) needs (1, 0) and (0, 1).
            if (diagonal && (!is_walkable({c.x + step.x, c.y}) || !is_walkable({c.x, c.y + step.y}))) continue;
            const auto ni = static_cast<std::size_t>(index_of(next));
            const float g = cost[at] + (diagonal ? kDiagonal : 1.0f);
            if (closed[ni] || g >= cost[ni]) continue;
            cost[ni] = g;
            came_from[ni] = top.index;
            const float h = octile(next, goal_cell);
            push({g + h, h, static_cast<int>(ni)});
        }
    }
    return nearest;
}

// Reads the member list, so the search before it must have filled came_from_. `reached` itself is
// always added, which is why find_path can use cells.back().
void NavigationGrid::trace_back(int reached) const {
    cells_.clear();
    for (int i = reached; i != -1; i = came_from_[static_cast<std::size_t>(i)]) cells_.push_back(cell_of(i));
    std::reverse(cells_.begin(), cells_.end());
}

// Unlike find_path, this does not move unwalkable ends to a nearby cell. Equal walkable ends give
// a path of one cell.
std::vector<Vec2i> NavigationGrid::find_cell_path(Vec2i from, Vec2i to) const {
    if (!is_walkable(from) || !is_walkable(to)) return {};
    const int goal = index_of(to);
    if (search(index_of(from), goal, came_from_) != goal) return {};
    trace_back(goal);
    return cells_;
}

std::vector<Vec2> NavigationGrid::find_path(Vec2 from, Vec2 to, bool allow_partial) const {
    auto start = nearest_walkable_cell(cell_at(from));
    if (!start) return {};
    const Vec2i to_cell = cell_at(to);
    const bool goal_walkable = is_walkable(to_cell);
    // An unwalkable goal is aimed at through the walkable cell nearest to it.
    auto goal = goal_walkable ? std::optional<Vec2i>(to_cell) : nearest_walkable_cell(to_cell);
    if (!goal) return {};

    const int goal_index = index_of(*goal);
    // Without allow_partial, stopping anywhere but the goal index means failure.
    const int reached = search(index_of(*start), goal_index, came_from_);
    if (reached != goal_index && !allow_partial) return {};
    trace_back(reached);
    const std::vector<Vec2i>& cells = cells_;

    std::vector<Vec2> path;
    path.push_back(is_walkable(cell_at(from)) ? from : cell_center(*start));
    // Keep only the cells where the direction changes.
    for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
        const Vec2i in = cells[i] - cells[i - 1];
        const Vec2i out = cells[i + 1] - cells[i];
        if (!(in == out)) path.push_back(cell_center(cells[i]));
    }
    // The exact target is used only if its own cell is walkable and was reached; otherwise the
    // path ends on a cell centre.
    const bool at_goal = reached == goal_index && goal_walkable;
    const Vec2 end = at_goal ? to : cell_center(cells.back());
    // Within a single cell, an end equal to the first point is not added twice, so identical
    // walkable points give a one-point path.
    if (cells.size() > 1 || !(path.back() == end)) path.push_back(end);
    return path;
}

std::optional<Vec2> NavigationGrid::random_walkable_point(Random& random) const {
    const std::size_t count = walkable_count();
    if (count == 0) return std::nullopt;
    auto pick = static_cast<std::size_t>(random.randi_range(0, static_cast<std::int64_t>(count) - 1));
    for (std::size_t i = 0; i < walkable_.size(); ++i) {
        if (!walkable_[i]) continue;
        // Counts down over walkable cells: a pick of 2 passes two of them and takes the third.
        // Cells share one size, so an even pick of cells is also even by area.
        if (pick-- == 0) {
            const Vec2i c = cell_of(static_cast<int>(i));
            const Vec2 corner = origin_ + Vec2{c.x * cell_size_.x, c.y * cell_size_.y};
            // Braces evaluate left to right, so x takes the first random number and y the second;
            // a form without that order could change the points a seed produces.
            return corner + Vec2{static_cast<float>(random.randf()) * cell_size_.x,
                                 static_cast<float>(random.randf()) * cell_size_.y};
        }
    }
    return std::nullopt;
}

}  // namespace engine
