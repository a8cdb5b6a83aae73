/*
 * Flattens a scene tree into one draw list, in the order things must be painted. A walk with an
 * explicit stack hands transform, colour, z and clip down from parent to child and records an
 * entry for each item that may show. The entries are then sorted by layer, z and walk order, and
 * their cached drawings are copied into the output with clip commands between them. Entries hold
 * plain item pointers, so the items must stay alive until collect() returns. Subtree clips live in
 * a table outside the collector, filled by set_subtree_clip() and read during the walk.
 */
#include "engine/render/canvas_collector.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/y_sort_node.hpp"

namespace engine {
namespace {

// The search starts at the parent, so a CanvasLayer passed in is not its own answer; with nested
// layers the nearest one wins.
const CanvasLayer* canvas_layer_of(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (auto* layer = dynamic_cast<const CanvasLayer*>(p)) return layer;
    return nullptr;
}

bool under_canvas_layer(const Node* n) { return canvas_layer_of(n) != nullptr; }

struct SubtreeClip {
    // Slots are reused, so an entry counts only while its generation matches that of the object
    // asking.
    std::uint32_t generation = 0;
    bool on = false;
    Rect2 rect;
};

// By object slot, like CanvasItem::from_node: the walk over every item of a frame asks it.
std::vector<SubtreeClip>& subtree_clips() {
    static std::vector<SubtreeClip> table;
    return table;
}

// Bounds of one command in its own space, generous where the exact extent needs a font (text).
// Clips and backdrops have none: they are never left out.
std::optional<Rect2> local_bounds(const DrawItem& d, const DrawList& src) {
    switch (d.kind) {
        case DrawKind::Rect: return (d.flags & kDrawFilled) ? d.rect : d.rect.grow(std::max(1.0f, d.width));
        case DrawKind::TextureRect:
        case DrawKind::NinePatch: return d.rect;
        case DrawKind::Circle: return Rect2{d.a, {}}.grow(d.radius + std::max(1.0f, d.width));
        case DrawKind::Line: return Rect2{d.a, {}}.expand_to(d.b).grow(std::max(1.0f, d.width));
        case DrawKind::Polyline:
        case DrawKind::Polygon: {
            if (d.data_count == 0) return Rect2{};
            const Vec2* p = src.points_of(d);
            Rect2 r{p[0], {}};
            for (std::uint32_t i = 1; i < d.data_count; ++i) r = r.expand_to(p[i]);
            return r.grow(std::max(1.0f, d.width));
        }
        case DrawKind::Text: {
            // No glyph is wider than its size nor reaches further than 1.5 sizes above the baseline.
            const float size = d.font_size;
            // Size 20, 3 characters and no outline give pad 1: a box 62 wide, from 31 above the
            // baseline to 13 below it.
            const float pad = d.outline + 1.0f;
            return Rect2{d.a.x - pad, d.a.y - size * 1.5f - pad, size * static_cast<float>(d.data_count) + 2 * pad,
                         size * 2.1f + 2 * pad};
        }
        case DrawKind::Backdrop: return d.rect;
        default: return std::nullopt;  // clips draw nothing themselves
    }
}

Rect2 list_bounds(const DrawList& list) {
    // The first rectangle is taken as it is. Merging it with the empty default would stretch the
    // bounds to the origin.
    bool any = false;
    Rect2 out;
    for (const DrawItem& d : list.items) {
        const auto b = local_bounds(d, list);
        if (!b) continue;
        const Rect2 r = d.xform.xform_rect(*b);
        out = any ? out.merge(r) : r;
        any = true;
    }
    return out;
}

}  // namespace

void set_subtree_clip(const Node& item, std::optional<Rect2> local_rect) {
    const ObjectRef ref = item.object_ref();
    if (ref.slot == ObjectRef::kNoSlot) return;
    auto& table = subtree_clips();
    if (ref.slot >= table.size()) {
        // Clearing a clip that was never stored needs no entry, so the table grows only when there
        // is a rectangle to keep.
        if (!local_rect) return;
        table.resize(ref.slot + 1);
    }
    table[ref.slot] = SubtreeClip{ref.generation, local_rect.has_value(), local_rect.value_or(Rect2{})};
}

std::optional<Rect2> subtree_clip(const Node& item) {
    const ObjectRef ref = item.object_ref();
    const auto& table = subtree_clips();
    if (ref.slot >= table.size()) return std::nullopt;
    const SubtreeClip& c = table[ref.slot];
    if (!c.on || c.generation != ref.generation) return std::nullopt;
    return c.rect;
}

Camera2D* current_camera(const SceneTree& tree) {
    if (tree.group_size(Camera2D::kGroup) == 0) return nullptr;
    for (Node* n : const_cast<SceneTree&>(tree).nodes_in_group(Camera2D::kGroup)) {
        // The cast is unchecked: it relies on nothing but Camera2D nodes joining this group.
        auto* c = static_cast<Camera2D*>(n);
        if (c->is_current() && !under_canvas_layer(c)) return c;
    }
    return nullptr;
}

// A canvas layer above the node replaces the camera altogether. Without a layer, a tree or a
// current camera the result is the identity.
Transform2D canvas_to_screen(const Node& node) {
    if (const CanvasLayer* layer = canvas_layer_of(&node)) return layer->transform();
    const SceneTree* tree = node.tree();
    const Camera2D* cam = tree ? current_camera(*tree) : nullptr;
    return cam ? cam->canvas_transform() : Transform2D{};
}

Transform2D screen_transform(const CanvasItem& item) { return canvas_to_screen(item) * item.global_transform(); }

// Works out what the node hands to its children and puts a frame for it on the stack. A hidden
// item or layer returns before that, which leaves out its whole subtree.
void CanvasCollector::push(Node* node, CanvasItem* item, const Context& parent) {
    Frame f{node, nullptr, parent, 0, 0, 0, false};
    if (item) {
        if (!item->is_visible()) return;
        f.item = item;
        f.ctx.xform = parent.xform * item->local_transform();
        f.ctx.modulate = parent.modulate * item->modulate();
        // With a parent at z 2, a z_index of 3 gives 5 when relative and 3 when not.
        f.ctx.z = item->z_as_relative() ? parent.z + item->z_index() : item->z_index();
        if (const auto local = subtree_clip(*item)) {
            // Clips are kept in screen space, so the view is applied for world items. Cutting by
            // the parent's clip means a nested clip can only shrink the visible part. The new clip
            // also holds for the item itself, since emit() gets the same context.
            Rect2 r = (f.ctx.world ? view_ * f.ctx.xform : f.ctx.xform).xform_rect(*local);
            if (parent.clip >= 0) r = r.intersection(clips_[static_cast<std::size_t>(parent.clip)]);
            f.ctx.clip = static_cast<std::int32_t>(clips_.size());
            clips_.push_back(r);
        }
    } else if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
        if (!layer->is_visible()) return;
        // The layer starts afresh: its own transform as base, z 0, no inherited tint or clip, and
        // world off so that the camera's view is not applied.
        f.ctx = Context{layer->transform(), layer->transform(), colors::kWhite, layer->layer(), 0, false, -1};
    } else {
        // A plain node breaks the chains: what is below it starts again from its canvas.
        f.ctx = Context{parent.base, parent.base, colors::kWhite, parent.layer, 0, parent.world, -1};
    }

    // All frames share children_, each owning the range from child_begin to child_end. Deeper
    // frames append behind it, and collect() cuts the range off when the frame is done.
    f.child_begin = static_cast<std::uint32_t>(children_.size());
    for (const auto& c : node->children()) children_.push_back({c.get(), CanvasItem::from_node(c.get())});
    f.child_end = static_cast<std::uint32_t>(children_.size());
    f.next = f.child_begin;

    if (item && f.child_end - f.child_begin > 1) {
        auto* ysort = dynamic_cast<YSortNode*>(item);
        if (ysort && ysort->y_sort_enabled()) {
            y_keys_.clear();
            for (std::uint32_t i = f.child_begin; i < f.child_end; ++i) {
                CanvasItem* ci = children_[i].item;
                // Children that are not canvas items sort as y 0. Heights 30, 10, 10 come out as
                // children 1, 2, 0.
                y_keys_.emplace_back(ci ? ci->local_transform().origin.y : 0.0f, i - f.child_begin);
            }
            std::sort(y_keys_.begin(), y_keys_.end());  // the index breaks ties: tree order
            for (std::size_t k = 0; k < y_keys_.size(); ++k) {
                // Read from the node's own list, because children_ is being overwritten in place
                // and may already have lost this child.
                Node* c = node->children()[y_keys_[k].second].get();
                children_[f.child_begin + k] = {c, CanvasItem::from_node(c)};
            }
        }
    }
    stack_.push_back(f);
}

void CanvasCollector::emit(CanvasItem* item, const Context& ctx) {
    const bool redrawn = item->needs_redraw();
    const DrawList& drawing = item->draw_cache();
    const std::uint32_t order = order_++;
    if (drawing.items.empty()) return;
    bool partial = false;  // cut by its clip: each command is tested
    if (ctx.clip >= 0) {
        // Whole items scrolled out of sight are left out at once; their bounds are kept until
        // they draw again.
        const Rect2& clip = clips_[static_cast<std::size_t>(ctx.clip)];
        if (clip.size == Vec2{}) return;
        const ObjectRef ref = item->object_ref();
        if (ref.slot >= bounds_.size()) bounds_.resize(ref.slot + 1);
        Bounds& b = bounds_[ref.slot];
        if (redrawn || !b.valid || b.generation != ref.generation) b = Bounds{ref.generation, true, list_bounds(drawing)};
        // Brings the bounds into the same space as the clip. For a clip spanning 0 to 100, an item
        // at 150 to 170 is dropped, one at 80 to 120 is partial, and one at 20 to 60 is copied
        // without testing its commands.
        const Transform2D xform = ctx.world ? view_ * ctx.xform : ctx.xform;
        const Rect2 on_screen = xform.xform_rect(b.rect);
        if (!clip.intersects(on_screen)) return;
        partial = !clip.encloses(on_screen);
    }
    // self_modulate joins here and not in the context, so children do not inherit it.
    entries_.push_back(
        Entry{item, ctx.xform, ctx.modulate * item->self_modulate(), ctx.layer, ctx.z, order, ctx.world, ctx.clip, partial});
}

Camera2D* CanvasCollector::camera() const { return camera_.get(); }

Camera2D* CanvasCollector::find_camera(SceneTree& tree) {
    Camera2D* cam = camera_.get();
    // The camera found last time is kept while it still qualifies, which spares the group search.
    if (cam && cam->is_current() && cam->tree() == &tree && !under_canvas_layer(cam)) return cam;
    camera_.reset();
    if (tree.group_size(Camera2D::kGroup) == 0) return nullptr;
    for (Node* n : tree.nodes_in_group(Camera2D::kGroup)) {
        auto* c = static_cast<Camera2D*>(n);
        if (c->is_current() && !under_canvas_layer(c)) {
            camera_ = c;
            return c;
        }
    }
    return nullptr;
}

// DrawList::append's placement, done in place (no temporary copies of the large items) and with
// clip rectangles taken to canvas space.
void CanvasCollector::place(const DrawList& src, const Transform2D& xform, const Entry& e, const Rect2* clip,
                            DrawList& out) {
    // The bases are taken before anything is appended. With 10 points already in the output, a
    // command whose data starts at 4 must afterwards read from 14. The source arrays are copied
    // whole, even if commands are skipped below, so one base fits all of them.
    const auto point_base = static_cast<std::uint32_t>(out.points.size());
    const auto text_base = static_cast<std::uint32_t>(out.text.size());
    const auto swap_base = static_cast<std::uint32_t>(out.color_swaps.size());
    out.color_swaps.insert(out.color_swaps.end(), src.color_swaps.begin(), src.color_swaps.end());
    out.points.insert(out.points.end(), src.points.begin(), src.points.end());
    out.point_colors.insert(out.point_colors.end(), src.point_colors.begin(), src.point_colors.end());
    out.text += src.text;
    // Outlines follow the fade but not the tint: a modulate of (1, 0, 0, 0.5) halves their alpha
    // and keeps their colour.
    const Color outline_modulate{1, 1, 1, e.modulate.a};
    for (const DrawItem& from : src.items) {
        const Transform2D placed = xform * from.xform;
        if (clip) {
            const auto bounds = local_bounds(from, src);
            // Clip commands have no bounds and so always pass, which keeps pushes and pops paired.
            if (bounds && !clip->intersects(placed.xform_rect(*bounds))) continue;
        }
        DrawItem& d = out.items.emplace_back(from);
        d.xform = placed;
        d.color = from.color * e.modulate;
        d.outline_color = from.outline_color * outline_modulate;
        d.layer = e.layer;
        d.z = e.z;
        d.order = e.order;
        if (d.swap_count > 0) d.swap_offset += swap_base;
        if (d.kind == DrawKind::Text) {
            d.data_offset += text_base;
        } else if (d.kind == DrawKind::Polyline || d.kind == DrawKind::Polygon) {
            d.data_offset += point_base;
        } else if (d.kind == DrawKind::ClipPush) {
            // The rectangle must be moved before the transform is reset; the reset keeps it from
            // being applied a second time.
            d.rect = d.xform.xform_rect(d.rect);
            d.xform = Transform2D{};
        }
    }
}

void CanvasCollector::collect(SceneTree& tree, DrawList& out) {
    entries_.clear();
    stack_.clear();
    children_.clear();
    clips_.clear();
    order_ = 0;
    Camera2D* cam = find_camera(tree);
    // Must be set before the first push(), which uses the view to place clips.
    view_ = cam ? cam->canvas_transform() : Transform2D{};

    push(tree.root(), CanvasItem::from_node(tree.root()), Context{});
    while (!stack_.empty()) {
        const std::size_t top = stack_.size() - 1;
        Frame& f = stack_[top];
        bool descended = false;
        while (f.next < f.child_end) {
            // next moves on before the push, so a hidden child that adds no frame is not tried
            // again.
            const Child child = children_[f.next++];
            const bool behind = f.item && child.item && child.item->show_behind_parent();
            // Each frame goes through its children twice: first those shown behind, then, once
            // front is set, the others. With A behind and B not, the order is A, the item, B.
            if (behind != f.front) {
                const Context ctx = f.ctx;
                push(child.node, child.item, ctx);  // may reallocate the stack: `f` is not used after this
                descended = true;
                break;
            }
        }
        if (descended) continue;
        if (!f.front) {
            // Children shown behind are done: now the item itself, then the rest.
            f.front = true;
            f.next = f.child_begin;
            if (f.item) {
                CanvasItem* item = f.item;
                const Context ctx = f.ctx;
                emit(item, ctx);
            }
            continue;
        }
        // Deeper frames have already removed their children, so this frame's range is the tail of
        // the array.
        children_.resize(stack_[top].child_begin);
        stack_.pop_back();
    }

    // Sort small keys rather than the entries themselves.
    keys_.clear();
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Layer fills the high half and z the low half. The offset makes z non-negative so it
        // cannot borrow from the layer: layer 0 with the largest z gives 4294967295, still below
        // layer 1 with the smallest, 4294967296.
        const std::int64_t layer_z = (static_cast<std::int64_t>(e.layer) << 32) +
                                     (static_cast<std::int64_t>(e.z) + 0x80000000LL);
        keys_.push_back({layer_z, e.order, i});
    }
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        return a.layer_z != b.layer_z ? a.layer_z < b.layer_z : a.order < b.order;
    });

    out.clear();
    std::int32_t active = -1;
    auto clip_item = [&](DrawKind kind, const Entry& e) -> DrawItem& {
        DrawItem& d = out.items.emplace_back();
        d.kind = kind;
        d.layer = e.layer;
        d.z = e.z;
        d.order = e.order;
        return d;
    };
    for (const SortKey& key : keys_) {
        const Entry& e = entries_[key.entry];
        // Clips are swapped, not nested, because each rectangle already includes those above it.
        // Clips 0, 0, 1, -1 give push 0, pop, push 1, pop.
        if (e.clip != active) {
            if (active >= 0) clip_item(DrawKind::ClipPop, e);
            if (e.clip >= 0) clip_item(DrawKind::ClipPush, e).rect = clips_[static_cast<std::size_t>(e.clip)];
            active = e.clip;
        }
        const Transform2D xform = e.world ? view_ * e.xform : e.xform;
        place(e.item->draw_cache(), xform, e, e.partial ? &clips_[static_cast<std::size_t>(active)] : nullptr, out);
    }
    // An open clip means at least one entry was placed, so keys_ is not empty here.
    if (active >= 0) clip_item(DrawKind::ClipPop, entries_[keys_.back().entry]);
}

void collect_canvas(SceneTree& tree, DrawList& out) {
    // One collector serves all calls, which keeps its buffers, item bounds and last camera from
    // frame to frame; calls must therefore not overlap.
    static CanvasCollector collector;
    collector.collect(tree, out);
}

}  // namespace engine
