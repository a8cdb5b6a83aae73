/*
 * Rebuilds the draw list from the node tree, parents before children, numbering the visible canvas
 * items in that order and sorting at the end.
 */
#include "platform/canvas_collector.hpp"

#include "engine/scene/canvas_item.hpp"

namespace platform {
namespace {
void visit(engine::Node& node, engine::DrawList& out, std::uint32_t& order) {
    if (auto* item = dynamic_cast<engine::CanvasItem*>(&node)) {
        // Returns before the children, so a hidden item hides its whole subtree.
        if (!item->is_visible()) return;
        out.append(item->draw_cache(), item->global_transform(), item->modulate_in_tree() * item->self_modulate(), 0,
                   item->absolute_z(), order++);
    }
    for (const auto& child : node.children()) visit(*child, out, order);
}
}  // namespace

void collect_canvas(engine::Node& root, engine::DrawList& out) {
    out.clear();
    std::uint32_t order = 0;
    visit(root, out, order);
    out.sort();
}

}  // namespace platform
