/*
 * Implements the retained drawing of canvas items and the state they inherit. draw_cache runs
 * draw() when a redraw is queued, and the drawing calls append to cache_ through push; points,
 * text and colour swaps go into shared arrays that an item addresses by offset and count.
 * Modulate, z and transform are worked out on request by walking up parent_item, so a changed
 * parent has no stored results to refresh. A table indexed by object slot, kept by the constructor
 * and destructor, answers from_node.
 */
#include "engine/scene/canvas_item.hpp"

#include <algorithm>

#include "engine/scene/canvas_layer.hpp"

namespace engine {
namespace {
// Canvas items by object slot. A slot is cleared before the node releases it, so a reused slot
// never reads as the old item.
std::vector<CanvasItem*>& items_by_slot() {
    static std::vector<CanvasItem*> table;
    return table;
}
}  // namespace

CanvasItem::CanvasItem() : CanvasItem(std::string{}) {}

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {
    auto& table = items_by_slot();
    const std::uint32_t slot = object_ref().slot;
    // The table only grows; the gaps hold nullptr, which from_node returns for nodes that are not
    // canvas items.
    if (slot >= table.size()) table.resize(slot + 1, nullptr);
    table[slot] = this;
}

CanvasItem::~CanvasItem() { items_by_slot()[object_ref().slot] = nullptr; }

CanvasItem* CanvasItem::from_node(Node* node) {
    if (!node) return nullptr;
    const auto& table = items_by_slot();
    const std::uint32_t slot = node->object_ref().slot;
    // A slot past the end cannot belong to a canvas item, since constructing one grows the table
    // to reach it.
    return slot < table.size() ? table[slot] : nullptr;
}

void CanvasItem::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    on_notification(kNotificationVisibilityChanged);
    visibility_changed.emit();
    // Children see a change of their visibility in the tree too.
    std::vector<CanvasItem*> stack;
    for (const auto& c : children())
        if (auto* ci = dynamic_cast<CanvasItem*>(c.get())) stack.push_back(ci);
    while (!stack.empty()) {
        CanvasItem* ci = stack.back();
        stack.pop_back();
        // An item hidden by its own flag stays hidden whatever changes above it, so it and its
        // children get no notice.
        if (!ci->visible_) continue;
        ci->on_notification(kNotificationVisibilityChanged);
        ci->visibility_changed.emit();
        for (const auto& c : ci->children())
            if (auto* cc = dynamic_cast<CanvasItem*>(c.get())) stack.push_back(cc);
    }
}

// A parent of another type, a CanvasLayer for one, gives nullptr, which is where the modulate, z
// and transform chains end.
CanvasItem* CanvasItem::parent_item() const { return dynamic_cast<CanvasItem*>(parent()); }

bool CanvasItem::is_visible_in_tree() const {
    // Same rule as the frame collector: anything hidden above hides this, whatever lies between.
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const CanvasItem*>(n); c && !c->visible_) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->is_visible()) return false;
    }
    // Outside a tree an item never counts as visible, even with every flag set.
    return is_inside_tree();
}

void CanvasItem::set_modulate(Color c) {
    // No redraw is needed, because the modulate is not written into the cached list.
    if (modulate_ == c) return;
    modulate_ = c;
}

void CanvasItem::set_self_modulate(Color c) { self_modulate_ = c; }

Color CanvasItem::modulate_in_tree() const {
    Color m = modulate_;
    for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) m = m * p->modulate_;
    return m;
}

// Adds up z values until an absolute item, whose own z still counts. A relative item with z 2
// under an absolute parent with z 5 gets 7, whatever lies above the parent.
int CanvasItem::absolute_z() const {
    int z = z_index_;
    if (!z_relative_) return z;
    for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) {
        z += p->z_index_;
        if (!p->z_relative_) break;
    }
    return z;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D t = local_transform();
    // Ancestors multiply from the left, so a point goes through the item's own transform first and
    // the outermost one last.
    for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) t = p->local_transform() * t;
    return t;
}

const DrawList& CanvasItem::draw_cache() {
    if (redraw_) {
        // Cleared before draw() runs, so a queue_redraw() made inside draw() is kept for the next
        // call.
        redraw_ = false;
        cache_.clear();
        draw();
    }
    return cache_;
}

void CanvasItem::on_notification(int what) {
    if (what == kNotificationEnterTree) queue_redraw();
}

// The reference returned is good only until the next push, which may move the vector's storage.
// The blend mode is copied here, so a change of it reaches the list only through a redraw.
DrawItem& CanvasItem::push(DrawKind kind) {
    DrawItem item;
    item.kind = kind;
    item.blend = blend_;
    item.order = static_cast<std::uint32_t>(cache_.items.size());
    cache_.items.push_back(item);
    return cache_.items.back();
}

void CanvasItem::draw_rect(const Rect2& r, Color c, bool filled, float width) {
    DrawItem& it = push(DrawKind::Rect);
    it.rect = r;
    it.color = c;
    it.flags = filled ? kDrawFilled : 0;
    it.width = width;
}

void CanvasItem::draw_circle(Vec2 centre, float radius, Color c, bool filled, float width) {
    DrawItem& it = push(DrawKind::Circle);
    it.a = centre;
    it.radius = radius;
    it.color = c;
    it.flags = filled ? kDrawFilled : 0;
    it.width = width;
}

void CanvasItem::draw_line(Vec2 a, Vec2 b, Color c, float width, bool antialiased) {
    DrawItem& it = push(DrawKind::Line);
    it.a = a;
    it.b = b;
    it.color = c;
    it.width = width;
    it.flags = antialiased ? kDrawAntialiased : 0;
}

void CanvasItem::draw_polyline(const std::vector<Vec2>& points, Color c, float width, bool antialiased, bool closed) {
    DrawItem& it = push(DrawKind::Polyline);
    it.color = c;
    it.width = width;
    it.flags = static_cast<std::uint8_t>((antialiased ? kDrawAntialiased : 0) | (closed ? kDrawClosed : 0));
    // Taken before the points are appended, so it marks the first of them: with 10 points stored,
    // a line of 4 gets offset 10 and count 4.
    it.data_offset = static_cast<std::uint32_t>(cache_.points.size());
    it.data_count = static_cast<std::uint32_t>(points.size());
    cache_.points.insert(cache_.points.end(), points.begin(), points.end());
    // Keeps point_colors as long as points, so one offset serves both arrays.
    cache_.point_colors.resize(cache_.points.size(), c);
}

void CanvasItem::draw_polygon_points(std::span<const Vec2> points, Color c, std::span<const Color> vertex_colors) {
    DrawItem& it = push(DrawKind::Polygon);
    it.color = c;
    it.data_offset = static_cast<std::uint32_t>(cache_.points.size());
    it.data_count = static_cast<std::uint32_t>(points.size());
    cache_.points.insert(cache_.points.end(), points.begin(), points.end());
    // Grown once for the whole shape, not colour by colour.
    const std::size_t first = cache_.point_colors.size();
    // Points without a colour of their own stay white and surplus colours are ignored: 4 points
    // with 2 colours end in two whites.
    cache_.point_colors.resize(first + points.size(), colors::kWhite);
    std::copy_n(vertex_colors.begin(), std::min(vertex_colors.size(), points.size()), cache_.point_colors.begin() + first);
}

void CanvasItem::draw_texture_rect_region(TextureId tex, const Rect2& dst, const Rect2& src, Color tint, bool flip_h,
                                          bool flip_v) {
    DrawItem& it = push(DrawKind::TextureRect);
    it.texture = tex;
    it.rect = dst;
    it.src = src;
    it.color = tint;
    it.flags = static_cast<std::uint8_t>((flip_h ? kDrawFlipH : 0) | (flip_v ? kDrawFlipV : 0));
}

void CanvasItem::draw_nine_patch(TextureId tex, const Rect2& dst, const Rect2& src, const float margins[4], Color tint,
                                 bool tile_center) {
    DrawItem& it = push(DrawKind::NinePatch);
    it.texture = tex;
    it.rect = dst;
    it.src = src;
    it.color = tint;
    it.flags = tile_center ? kDrawTileCenter : 0;
    for (int i = 0; i < 4; ++i) it.margins[i] = margins[i];
}

void CanvasItem::draw_string(FontId font, int size, Vec2 pos, std::string_view text, Color c, float outline,
                             Color outline_color) {
    DrawItem& it = push(DrawKind::Text);
    it.font = font;
    it.font_size = static_cast<std::uint16_t>(size);
    it.a = pos;
    it.color = c;
    it.outline = outline;
    it.outline_color = outline_color;
    it.data_offset = static_cast<std::uint32_t>(cache_.text.size());
    // Counts bytes, not characters. The text itself is copied into the list, so the caller's view
    // need not outlive the call.
    it.data_count = static_cast<std::uint32_t>(text.size());
    cache_.text.append(text);
}

void CanvasItem::draw_clip_begin(const Rect2& r) {
    DrawItem& it = push(DrawKind::ClipPush);
    it.rect = r;
}

void CanvasItem::draw_clip_end() { push(DrawKind::ClipPop); }

void CanvasItem::set_last_color_swap(std::span<const ColorSwap> swaps) {
    // Needs an item already in the list, and has to follow its drawing call directly, since the
    // next push makes another item the last.
    DrawItem& it = cache_.items.back();
    it.swap_offset = static_cast<std::uint32_t>(cache_.color_swaps.size());
    it.swap_count = static_cast<std::uint32_t>(swaps.size());
    cache_.color_swaps.insert(cache_.color_swaps.end(), swaps.begin(), swaps.end());
}

}  // namespace engine
