#include "engine/render/canvas_collector.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/y_sort_node.hpp"

namespace engine {
namespace {

bool under_canvas_layer(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (dynamic_cast<const CanvasLayer*>(p)) return true;
    return false;
}

}  // namespace

void CanvasCollector::push(Node* node, const Context& parent) {
    Frame f{node, nullptr, parent, 0, 0, 0, false};
    if (auto* item = dynamic_cast<CanvasItem*>(node)) {
        if (!item->is_visible()) return;
        f.item = item;
        f.ctx.xform = parent.xform * item->local_transform();
        f.ctx.modulate = parent.modulate * item->modulate();
        f.ctx.z = item->z_as_relative() ? parent.z + item->z_index() : item->z_index();
    } else if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
        if (!layer->is_visible()) return;
        f.ctx = Context{layer->transform(), layer->transform(), colors::kWhite, layer->layer(), 0, false};
    } else {
        // A plain node breaks the chains: what is below it starts again from its canvas.
        f.ctx = Context{parent.base, parent.base, colors::kWhite, parent.layer, 0, parent.world};
    }

    f.child_begin = static_cast<std::uint32_t>(children_.size());
    for (const auto& c : node->children()) children_.push_back(c.get());
    f.child_end = static_cast<std::uint32_t>(children_.size());
    f.next = f.child_begin;

    auto* ysort = dynamic_cast<YSortNode*>(node);
    if (ysort && ysort->y_sort_enabled() && f.child_end - f.child_begin > 1) {
        y_keys_.clear();
        for (std::uint32_t i = f.child_begin; i < f.child_end; ++i) {
            auto* ci = dynamic_cast<CanvasItem*>(children_[i]);
            y_keys_.emplace_back(ci ? ci->local_transform().origin.y : 0.0f, i);
        }
        std::sort(y_keys_.begin(), y_keys_.end());  // the index breaks ties: tree order
        for (std::size_t k = 0; k < y_keys_.size(); ++k)
            children_[f.child_begin + k] = node->children()[y_keys_[k].second - f.child_begin].get();
    }
    stack_.push_back(f);
}

void CanvasCollector::emit(CanvasItem* item, const Context& ctx) {
    const DrawList& drawing = item->draw_cache();
    const std::uint32_t order = order_++;
    if (drawing.items.empty()) return;
    entries_.push_back(Entry{item, ctx.xform, ctx.modulate * item->self_modulate(), ctx.layer, ctx.z, order, ctx.world});
}

Camera2D* CanvasCollector::find_camera(SceneTree& tree) {
    Camera2D* cam = camera_.get();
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

void CanvasCollector::collect(SceneTree& tree, DrawList& out) {
    entries_.clear();
    stack_.clear();
    children_.clear();
    order_ = 0;

    push(tree.root(), Context{});
    while (!stack_.empty()) {
        const std::size_t top = stack_.size() - 1;
        Frame& f = stack_[top];
        bool descended = false;
        while (f.next < f.child_end) {
            Node* child = children_[f.next++];
            auto* ci = dynamic_cast<CanvasItem*>(child);
            const bool behind = f.item && ci && ci->show_behind_parent();
            if (behind != f.front) {
                const Context ctx = f.ctx;
                push(child, ctx);  // may reallocate the stack: `f` is not used after this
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
        children_.resize(stack_[top].child_begin);
        stack_.pop_back();
    }

    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });

    Camera2D* cam = find_camera(tree);
    const Transform2D view = cam ? cam->canvas_transform() : Transform2D{};

    out.clear();
    for (const Entry& e : entries_) {
        const Transform2D xform = e.world ? view * e.xform : e.xform;
        const std::size_t first = out.items.size();
        out.append(e.item->draw_cache(), xform, e.modulate, e.layer, e.z, e.order);
        for (std::size_t i = first; i < out.items.size(); ++i) {
            DrawItem& d = out.items[i];
            if (d.kind == DrawKind::ClipPush) {
                d.rect = d.xform.xform_rect(d.rect);
                d.xform = Transform2D{};
            }
        }
    }
}

void collect_canvas(SceneTree& tree, DrawList& out) {
    static CanvasCollector collector;
    collector.collect(tree, out);
}

}  // namespace engine
