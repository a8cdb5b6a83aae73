/*
 * Gives every child the same rectangle, the panel style box's content area, so several children
 * overlap instead of stacking.
 */
#include "engine/ui/panel_container.hpp"

#include <algorithm>

namespace engine {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) { set_mouse_filter(MouseFilter::Stop); }

// Largest width and height, not sums: children of 40x10 and 20x30 need 40x30 plus the box's own
// minimum.
Vec2 PanelContainer::content_minimum_size() const {
    Vec2 m;
    for (Control* c : layout_children()) {
        const Vec2 s = c->combined_minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    }
    return m + theme_stylebox("panel").minimum_size();
}

void PanelContainer::sort_children() {
    const Rect2 inner = theme_stylebox("panel").content_rect(Rect2({}, size()));
    for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

void PanelContainer::draw_control() { theme_stylebox("panel").draw(*this, Rect2({}, size())); }

}  // namespace engine
