#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>

#include "engine/physics/area2d.hpp"
#include "engine/physics/detail/world_shape.hpp"

namespace engine {
namespace {

constexpr double kMaxCells = 1 << 16;  // per layer grid
constexpr int kLargeSpan = 64;        // an area over more cells is tested against every probe
// A layer with no more areas than this (the walls) is a plain list: walking a probe's cells
// costs more than testing each of its bounds.
constexpr std::size_t kListedLayer = 8;
// The room an area's lists start with, and how much more when full: overlaps come and go every
// step, and growing them one at a time would allocate for weeks of play.
constexpr std::size_t kContactRoom = 8;
constexpr std::size_t kWatcherRoom = 16;
constexpr std::size_t kRoomGrowth = 4;
constexpr std::size_t kFetchAhead = 4;  // rows of the report loop
constexpr std::size_t kNearBatch = 32;  // grid items bounds-tested before any is looked at

// Room for `need` and three times as much again. An area's overlaps swing around some
// number (a body among bullets: 10 one step, 30 a few seconds later); with room for only
// twice its first count it would grow again at the next high, a few allocations a second
// across a battlefield long after warm-up.
template <class T>
void make_room(std::vector<T>& list, std::size_t need, std::size_t least) {
    if (list.capacity() >= need) return;
    list.reserve(std::max({least, list.capacity() * kRoomGrowth, std::bit_ceil(need) * 4}));
}

struct Proxy {
    detail::WorldShape shape;
    std::uint64_t id = 0;
    std::uint32_t layer = 0;
    std::uint32_t mask = 0;
    bool active = false;  // has a finite shape
    bool monitoring = false;
    bool monitorable = false;
    bool changed = true;  // differs from the last step (or is new)
    // What the shape was placed from, to tell an area that did not change.
    const Shape2D* from_shape = nullptr;
    std::uint64_t from_version = 0;
    Transform2D from_xf;

    bool in_grid() const { return active && monitorable && layer != 0; }
};

// The detectable areas of one layer value, bucketed by cell (counting sort). Grouping by layer
// means a probe never walks past areas its mask rejects; keeping the bounds in the cells means
// rejecting a neighbour touches no other memory. A grid is built again only when one of its
// members changed, joined or left.
struct CellItem {
    Vec2 lo;
    Vec2 hi;
    std::uint32_t index;
};

struct CellRange {
    int x0, y0, x1, y1;
    int span() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

struct LayerGrid {
    std::uint32_t layer = 0;
    bool dirty = true;
    std::vector<std::uint32_t> members;
    std::vector<CellRange> ranges;  // the members' cells
    std::vector<std::uint32_t> cell_start;
    std::vector<std::uint32_t> cursor;
    std::vector<CellItem> items;
    std::vector<std::uint32_t> large;
    Vec2 origin;
    float inv_cell = 1.0f;
    int cols = 0;
    int rows = 0;

    int cell_of(float v, float origin_v, int count) const {
        float f = (v - origin_v) * inv_cell;
        f = std::clamp(f, 0.0f, static_cast<float>(count - 1));
        return static_cast<int>(f);
    }
    CellRange cells(Vec2 lo, Vec2 hi) const {
        return {cell_of(lo.x, origin.x, cols), cell_of(lo.y, origin.y, rows), cell_of(hi.x, origin.x, cols),
                cell_of(hi.y, origin.y, rows)};
    }
};

bool same_hits(const std::uint32_t* a, const std::uint32_t* a_end, const std::uint32_t* b, const std::uint32_t* b_end) {
    if (a_end - a != b_end - b) return false;
    for (; a != a_end; ++a, ++b)
        if (*a != *b) return false;
    return true;
}

// One branch instead of four: most neighbours in a cell miss, and the misses are unpredictable.
bool bounds_meet(Vec2 lo, Vec2 hi, Vec2 lo2, Vec2 hi2) {
    return (lo.x <= hi2.x) & (lo2.x <= hi.x) & (lo.y <= hi2.y) & (lo2.y <= hi.y);
}

}  // namespace

struct PhysicsWorld::State {
    std::vector<Proxy> proxies;
    // Per proxy, the sum of versions it was last placed from (see Area2D::chain_versioned_); a
    // flat list, so a step where nothing moved reads it rather than the areas' placements.
    std::vector<std::uint64_t> placed_versions;
    std::vector<LayerGrid> grids;
    float built_cell_size = 0.0f;  // 0: nothing built yet

    std::vector<std::uint32_t> hits;       // overlaps found, per monitoring proxy
    std::vector<std::uint32_t> hit_begin;  // proxy i's hits are [hit_begin[i], hit_begin[i + 1])
    std::vector<std::uint32_t> old_hits;   // the last step's, kept for monitors nothing touched
    std::vector<std::uint32_t> old_begin;
    // The monitors whose hits may differ from what they reported, in index order.
    std::vector<std::uint32_t> to_report;
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> stamp;  // dedupes areas that span several cells
    std::uint32_t stamp_now = 0;

    LayerGrid& grid_for(std::uint32_t layer) {
        for (LayerGrid& g : grids)
            if (g.layer == layer) return g;
        LayerGrid& grid = grids.emplace_back();
        grid.layer = layer;
        return grid;
    }

    void next_stamp() {
        if (stamp.size() < proxies.size()) stamp.resize(proxies.size(), 0);
        if (++stamp_now == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            stamp_now = 1;
        }
    }

    // Calls f once for each area of the grid whose bounds meet [lo, hi].
    template <class F>
    void visit(const LayerGrid& g, Vec2 lo, Vec2 hi, F&& f) {
        for (std::uint32_t i : g.large)
            if (bounds_meet(lo, hi, proxies[i].shape.lo, proxies[i].shape.hi)) f(i);
        if (g.items.empty()) return;
        CellRange r = g.cells(lo, hi);
        const bool one_cell = r.x0 == r.x1 && r.y0 == r.y1;
        std::array<std::uint32_t, kNearBatch> near;
        for (int y = r.y0; y <= r.y1; ++y) {
            // The cells of one row lie side by side in the items: one run per row.
            const std::size_t row = static_cast<std::size_t>(y) * g.cols;
            const CellItem* it = g.items.data() + g.cell_start[row + r.x0];
            const CellItem* const end = g.items.data() + g.cell_start[row + r.x1 + 1];
            while (it != end) {
                // The bounds test keeps its hits without a branch per item: most neighbours
                // miss, and which ones cannot be foretold.
                const CellItem* const stop = end - it > std::ptrdiff_t{kNearBatch} ? it + kNearBatch : end;
                std::size_t n = 0;
                for (; it != stop; ++it) {
                    near[n] = it->index;
                    n += bounds_meet(lo, hi, it->lo, it->hi);
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const std::uint32_t i = near[k];
                    if (!one_cell) {
                        if (stamp[i] == stamp_now) continue;
                        stamp[i] = stamp_now;
                    }
                    f(i);
                }
            }
        }
    }

    // Detectable areas on a layer in `mask` whose shape meets the probe, in instance id order.
    void probe(const detail::WorldShape& shape, std::uint32_t mask, std::uint32_t self,
               std::vector<std::uint32_t>& out) {
        out.clear();
        if (!shape.finite || mask == 0) return;
        next_stamp();
        for (const LayerGrid& g : grids) {
            if (!(g.layer & mask) || g.members.empty()) continue;
            visit(g, shape.lo, shape.hi, [&](std::uint32_t i) {
                if (i != self && detail::shapes_overlap(shape, proxies[i].shape)) out.push_back(i);
            });
        }
        if (out.size() > 1) std::sort(out.begin(), out.end());
    }

    // Gathers the members of the grids marked dirty and buckets them again. Returns the layer
    // bits of the grids built, which tells the monitors that must look again.
    std::uint32_t build_grids(float cell_size) {
        std::uint32_t built = 0;
        for (LayerGrid& g : grids)
            if (g.dirty) {
                g.members.clear();
                built |= g.layer;
            }
        if (!built) return 0;
        for (std::uint32_t i = 0; i < proxies.size(); ++i) {
            const Proxy& p = proxies[i];
            if (!p.in_grid() || !(p.layer & built)) continue;
            LayerGrid& g = grid_for(p.layer);
            if (g.dirty) g.members.push_back(i);
        }
        for (LayerGrid& g : grids)
            if (g.dirty) {
                g.dirty = false;
                build(g, cell_size);
            }
        return built;
    }

    void build(LayerGrid& grid, float cell_size) {
        grid.large.clear();
        grid.ranges.clear();
        grid.items.clear();
        if (grid.members.size() <= kListedLayer) {
            grid.cols = grid.rows = 0;
            grid.large.assign(grid.members.begin(), grid.members.end());
            return;
        }
        Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (std::uint32_t i : grid.members) {
            const Proxy& p = proxies[i];
            lo = {std::min(lo.x, p.shape.lo.x), std::min(lo.y, p.shape.lo.y)};
            hi = {std::max(hi.x, p.shape.hi.x), std::max(hi.y, p.shape.hi.y)};
        }
        double cell = cell_size;
        double w = std::max(1.0, double(hi.x) - lo.x), h = std::max(1.0, double(hi.y) - lo.y);
        while (std::ceil(w / cell) * std::ceil(h / cell) > kMaxCells) cell *= 2.0;
        grid.cols = static_cast<int>(std::ceil(w / cell));
        grid.rows = static_cast<int>(std::ceil(h / cell));
        grid.origin = lo;
        grid.inv_cell = static_cast<float>(1.0 / cell);
        const std::size_t n_cells = static_cast<std::size_t>(grid.cols) * grid.rows;
        const std::size_t cols = static_cast<std::size_t>(grid.cols);

        grid.cell_start.assign(n_cells + 1, 0);
        for (std::uint32_t i : grid.members) {
            CellRange r = grid.cells(proxies[i].shape.lo, proxies[i].shape.hi);
            grid.ranges.push_back(r);
            if (r.span() > kLargeSpan) continue;
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) ++grid.cell_start[static_cast<std::size_t>(y) * cols + x + 1];
        }
        for (std::size_t c = 0; c < n_cells; ++c) grid.cell_start[c + 1] += grid.cell_start[c];
        grid.items.resize(grid.cell_start[n_cells]);
        grid.cursor.assign(grid.cell_start.begin(), grid.cell_start.end() - 1);
        for (std::size_t m = 0; m < grid.members.size(); ++m) {
            const std::uint32_t i = grid.members[m];
            const CellRange& r = grid.ranges[m];
            if (r.span() > kLargeSpan) {
                grid.large.push_back(i);
                continue;
            }
            const CellItem item{proxies[i].shape.lo, proxies[i].shape.hi, i};
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    grid.items[grid.cursor[static_cast<std::size_t>(y) * cols + x]++] = item;
        }
    }
};

PhysicsWorld& PhysicsWorld::of(SceneTree& tree) {
    if (auto* world = tree.server<PhysicsWorld>()) return *world;
    return tree.add_server(std::make_unique<PhysicsWorld>());
}

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The tree takes its areas out before its servers go; this only covers a world dropped early.
    for (Area2D* a : areas_) {
        if (!a) continue;
        a->world_ = nullptr;
        a->contacts_.clear();
        a->watchers_.clear();
    }
}

void PhysicsWorld::set_cell_size(float pixels) {
    if (std::isfinite(pixels)) cell_size_ = std::max(1.0f, pixels);
}

void PhysicsWorld::add_area(Area2D* area) {
    std::array<const CanvasItem*, Area2D::kChainMax> nearest{};
    std::size_t n = 0;
    area->chain_cut_ = false;
    for (const CanvasItem* p = area->parent_item(); p; p = p->parent_item()) {
        if (n == nearest.size()) {
            area->chain_cut_ = true;
            break;
        }
        nearest[n++] = p;
    }
    for (std::size_t k = 0; k < n; ++k) area->chain_[k] = nearest[n - 1 - k];
    area->chain_size_ = static_cast<std::uint8_t>(n);
    area->chain_versioned_ = !area->chain_cut_;
    for (std::size_t k = 0; k < n; ++k)
        if (!dynamic_cast<const Node2D*>(area->chain_[k])) area->chain_versioned_ = false;
    area->world_ = this;
    area->world_index_ = areas_.size();
    areas_.push_back(area);
    ++live_count_;
    dirty_ = true;
}

void PhysicsWorld::remove_area(Area2D* area, bool report) {
    areas_[area->world_index_] = nullptr;
    area->world_ = nullptr;
    --live_count_;
    dirty_ = true;

    // Unlink everything first, so any handler below already sees the area gone. The area's own
    // lists are cleared, not moved out: a pooled area comes back with their room.
    for (const auto& c : area->contacts_) std::erase(c.area->watchers_, area);
    for (Area2D* m : area->watchers_)
        std::erase_if(m->contacts_, [&](const Area2D::Contact& c) { return c.area == area; });
    if (!report || (area->contacts_.empty() && area->watchers_.empty())) {
        area->contacts_.clear();
        area->watchers_.clear();
        return;
    }

    if (leaving_depth_ == leaving_.size()) leaving_.push_back(std::make_unique<Leaving>());
    Leaving& leaving = *leaving_[leaving_depth_];
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } nested(leaving_depth_);
    leaving.others.clear();
    for (const auto& c : area->contacts_) leaving.others.emplace_back(c.area);
    std::sort(area->watchers_.begin(), area->watchers_.end(),
              [](const Area2D* x, const Area2D* y) { return x->instance_id() < y->instance_id(); });
    leaving.seers.assign(area->watchers_.begin(), area->watchers_.end());
    area->contacts_.clear();
    area->watchers_.clear();

    Weak<Area2D> self = area;
    for (const auto& o : leaving.others) {
        if (!self) return;
        if (Area2D* other = o.get()) area->area_exited.emit(other);
    }
    for (const auto& m : leaving.seers) {
        if (!self) return;
        if (Area2D* monitor = m.get()) monitor->area_exited.emit(area);
    }
}

void PhysicsWorld::compact() {
    if (!dirty_) return;
    dirty_ = false;
    auto by_id = [](const Area2D* x, const Area2D* y) { return x->instance_id() < y->instance_id(); };
    const auto tail = areas_.begin() + static_cast<std::ptrdiff_t>(sorted_count_);
    const auto head_end = std::remove(areas_.begin(), tail, nullptr);
    const auto tail_end = std::remove(tail, areas_.end(), nullptr);
    if (tail == tail_end) {
        areas_.erase(head_end, areas_.end());
    } else {
        // Merged into the spare list rather than in place: std::inplace_merge takes a fresh
        // buffer every time, and areas join every wave.
        std::sort(tail, tail_end, by_id);
        spare_areas_.clear();
        std::merge(areas_.begin(), head_end, tail, tail_end, std::back_inserter(spare_areas_), by_id);
        areas_.swap(spare_areas_);
    }
    sorted_count_ = areas_.size();
    for (std::size_t i = 0; i < areas_.size(); ++i) areas_[i]->world_index_ = i;
    renumbered_ = true;
}

bool PhysicsWorld::place_areas(bool fresh) {
    State& st = *state_;
    // After areas joined or left the indices moved: every area counts as changed. Otherwise
    // only areas whose settings, shape or transform differ from the last step are placed again.
    if (fresh) {
        st.built_cell_size = cell_size_;
        st.proxies.assign(areas_.size(), Proxy{});
        st.placed_versions.assign(areas_.size(), 0);
        for (LayerGrid& g : st.grids) g.dirty = true;  // kept for their room
    }
    bool any_changed = fresh;
    // Areas in a row mostly share their outer ancestors (the field above every bullet): each
    // depth remembers the last ancestor seen there and its global transform.
    struct Known {
        const CanvasItem* item = nullptr;
        Transform2D global;
    };
    std::array<Known, Area2D::kChainMax> known{};
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        Area2D* a = areas_[i];
        Proxy& p = st.proxies[i];
        std::uint64_t versions = 0;
        if (a->chain_versioned_) {
            // No setter of the area, its shape or any item above it ran since it was placed:
            // nothing it was placed from can differ.
            versions = a->transform_version() + a->settings_version_ + (a->shape_ ? a->shape_->version() : 0);
            for (std::size_t k = 0; k < a->chain_size_; ++k)
                versions += static_cast<const Node2D*>(a->chain_[k])->transform_version();
            if (!fresh && versions == st.placed_versions[i]) {
                p.changed = false;
                continue;
            }
            st.placed_versions[i] = versions;
        }
        Transform2D xf;
        if (a->shape_) {
            bool same = true;
            for (std::size_t k = 0; k < a->chain_size_; ++k) {
                const CanvasItem* item = a->chain_[k];
                if (same && known[k].item == item) {
                    xf = known[k].global;
                    continue;
                }
                same = false;
                if (k == 0) xf = a->chain_cut_ ? item->global_transform() : item->local_transform();
                else xf = xf * item->local_transform();
                known[k] = {item, xf};
            }
            xf = a->chain_size_ ? xf * a->local_transform() : a->local_transform();
            if (a->shape_rotation_ != 0.0f || a->shape_offset_ != Vec2{})
                xf = xf * Transform2D::make(a->shape_rotation_, a->shape_offset_);
        }
        const Shape2D* shape = a->shape_.get();
        const std::uint64_t version = shape ? shape->version() : 0;
        const bool same = !fresh && p.id == a->instance_id() && p.layer == a->layer_ && p.mask == a->mask_ &&
                          p.monitoring == a->monitoring_ && p.monitorable == a->monitorable_ &&
                          p.from_shape == shape && p.from_version == version && (!shape || p.from_xf == xf);
        p.changed = !same;
        if (same) continue;
        any_changed = true;
        // Room for its first overlaps now rather than when they are reported: then no step
        // allocates once every area has been placed once, and a pooled area keeps it.
        if (a->monitoring_ && a->mask_ && a->contacts_.capacity() == 0) a->contacts_.reserve(kContactRoom);
        if (a->monitorable_ && a->layer_ && a->watchers_.capacity() == 0) a->watchers_.reserve(kWatcherRoom);
        // The grid it was in and the grid it goes to are both built again.
        if (p.in_grid()) st.grid_for(p.layer).dirty = true;
        p.id = a->instance_id();
        p.layer = a->layer_;
        p.mask = a->mask_;
        p.monitoring = a->monitoring_;
        p.monitorable = a->monitorable_;
        // An area that only moved (a bullet's flight) keeps its radius and axes.
        const bool moved_only = shape && p.from_shape == shape && p.from_version == version && p.active &&
                                xf.x == p.from_xf.x && xf.y == p.from_xf.y;
        p.from_shape = shape;
        p.from_version = version;
        p.from_xf = xf;
        p.active = false;
        if (moved_only) {
            detail::move_shape(p.shape, *shape, xf);
            p.active = p.shape.finite;
        } else if (shape) {
            p.shape = detail::place_shape(*shape, xf);
            p.active = p.shape.finite;
        }
        if (p.in_grid()) st.grid_for(p.layer).dirty = true;
    }
    return any_changed;
}

void PhysicsWorld::find_overlaps(bool fresh) {
    State& st = *state_;
    const std::uint32_t rebuilt = st.build_grids(cell_size_);
    const std::size_t n = st.proxies.size();
    std::swap(st.hits, st.old_hits);
    std::swap(st.hit_begin, st.old_begin);
    st.hits.clear();
    st.hit_begin.resize(n + 1);
    st.to_report.clear();
    for (std::size_t i = 0; i < n; ++i) {
        st.hit_begin[i] = static_cast<std::uint32_t>(st.hits.size());
        const Proxy& p = st.proxies[i];
        if (!fresh && !p.changed && !(p.mask & rebuilt)) {
            // Nothing it could meet moved: the last step's overlaps stand.
            st.hits.insert(st.hits.end(), st.old_hits.begin() + st.old_begin[i], st.old_hits.begin() + st.old_begin[i + 1]);
            continue;
        }
        if (p.active && p.monitoring) {
            st.probe(p.shape, p.mask, static_cast<std::uint32_t>(i), st.found);
            st.hits.insert(st.hits.end(), st.found.begin(), st.found.end());
        }
        // Between two steps that kept the numbering, what a monitor has reported is exactly its
        // last hits (an area leaving or joining renumbers them all): the same hits again leave
        // nothing to report.
        if (fresh || !same_hits(st.hits.data() + st.hit_begin[i], st.hits.data() + st.hits.size(),
                                st.old_hits.data() + st.old_begin[i], st.old_hits.data() + st.old_begin[i + 1]))
            st.to_report.push_back(static_cast<std::uint32_t>(i));
    }
    st.hit_begin[n] = static_cast<std::uint32_t>(st.hits.size());
}

void PhysicsWorld::report() {
    State& st = *state_;
    std::vector<Event>& events = events_;
    reporting_ = true;
    // The monitors to report are spread over memory, and most have only an entry or an exit:
    // fetching a monitor's area some rows ahead, and its lists and receivers a few rows ahead,
    // makes the loop wait on memory for many of them at once rather than for each in turn.
    const std::vector<std::uint32_t>& rows = st.to_report;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k + 2 * kFetchAhead < rows.size())
            if (const Area2D* a = areas_[rows[k + 2 * kFetchAhead]]) {
                __builtin_prefetch(&a->contacts_);
                __builtin_prefetch(&a->area_entered);
                __builtin_prefetch(&a->area_exited);
            }
        if (k + kFetchAhead < rows.size())
            if (const Area2D* a = areas_[rows[k + kFetchAhead]]) {
                __builtin_prefetch(a->contacts_.data());
                a->area_entered.prefetch();
                a->area_exited.prefetch();
            }
        const std::size_t i = rows[k];
        Area2D* m = areas_[i];
        if (!m) continue;  // left during this step
        const std::uint32_t* hit = st.hits.data() + st.hit_begin[i];
        const std::uint32_t* hit_end = st.hits.data() + st.hit_begin[i + 1];
        if (m->contacts_.empty() && hit == hit_end) continue;

        // Both lists are in instance id order: one merge gives the step's changes in order.
        events.clear();
        std::size_t entries = 0;
        auto old = m->contacts_.begin();
        while (old != m->contacts_.end() || hit != hit_end) {
            if (hit == hit_end || (old != m->contacts_.end() && old->id < st.proxies[*hit].id)) {
                events.push_back({old->area, 0});
                ++old;
            } else if (old == m->contacts_.end() || st.proxies[*hit].id < old->id) {
                events.push_back({nullptr, *hit});
                ++entries;
                ++hit;
            } else {
                ++old;
                ++hit;
            }
        }
        if (events.empty()) continue;
        // Handlers only ever take contacts away, so this is all the room the step needs.
        make_room(m->contacts_, m->contacts_.size() + entries, kContactRoom);

        for (const Event& e : events) {
            if (areas_[i] != m) break;  // the monitor left in an earlier handler
            if (e.gone) {
                auto it = std::find_if(m->contacts_.begin(), m->contacts_.end(),
                                       [&](const Area2D::Contact& c) { return c.area == e.gone; });
                if (it == m->contacts_.end()) continue;  // it left, and its exit was reported then
                m->contacts_.erase(it);
                std::erase(e.gone->watchers_, m);
                m->area_exited.emit(e.gone);
            } else {
                Area2D* other = areas_[e.found];
                if (!other) continue;  // it left before this could be reported
                auto at = std::lower_bound(
                    m->contacts_.begin(), m->contacts_.end(), st.proxies[e.found].id,
                    [](const Area2D::Contact& c, std::uint64_t id) { return c.id < id; });
                m->contacts_.insert(at, {other, st.proxies[e.found].id});
                make_room(other->watchers_, other->watchers_.size() + 1, kWatcherRoom);
                other->watchers_.push_back(m);
                m->area_entered.emit(other);
            }
        }
    }
    reporting_ = false;
}

void PhysicsWorld::physics_step(SceneTree& /*tree*/, double /*delta*/) {
    compact();
    const bool fresh = renumbered_ || state_->built_cell_size != cell_size_ || state_->proxies.size() != areas_.size();
    renumbered_ = false;
    // When no area changed, every monitor's overlaps are what it reported last step.
    if (!place_areas(fresh)) return;
    find_overlaps(fresh);
    report();
}

std::vector<Area2D*> PhysicsWorld::areas_at_point(Vec2 point, std::uint32_t mask) const {
    return areas_in_circle(point, 0.0f, mask);
}

namespace {
std::vector<Area2D*> to_areas(const std::vector<std::uint32_t>& found, const std::vector<Area2D*>& areas) {
    std::vector<Area2D*> out;
    out.reserve(found.size());
    for (std::uint32_t i : found)
        if (areas[i]) out.push_back(areas[i]);
    return out;
}
}  // namespace

std::vector<Area2D*> PhysicsWorld::areas_in_circle(Vec2 centre, float radius, std::uint32_t mask) const {
    std::vector<std::uint32_t> found;
    state_->probe(detail::place_point(centre, radius), mask, ~0u, found);
    return to_areas(found, areas_);
}

std::vector<Area2D*> PhysicsWorld::areas_in_shape(const Shape2D& shape, const Transform2D& transform,
                                                  std::uint32_t mask) const {
    std::vector<std::uint32_t> found;
    state_->probe(detail::place_shape(shape, transform), mask, ~0u, found);
    return to_areas(found, areas_);
}

}  // namespace engine
