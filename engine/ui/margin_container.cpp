/*
 * Gives every laid-out child the same rectangle, the container's own less four margins read from
 * the theme, and asks for enough space to hold the largest child plus those margins.
 */
#include "engine/ui/margin_container.hpp"

#include <algorithm>

namespace engine {
namespace {
// Indexed by Side in margin() and by argument order in set_margins, so the order must match both.
constexpr std::string_view kMarginNames[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
}

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

void MarginContainer::set_margins(float left, float top, float right, float bottom) {
    const float v[4] = {left, top, right, bottom};
    // Theme constants are integers, so fractions are cut off: 7.9 becomes 7.
    for (int i = 0; i < 4; ++i) add_theme_constant_override(kMarginNames[i], static_cast<int>(v[i]));
}

float MarginContainer::margin(Side side) const { return static_cast<float>(theme_constant(kMarginNames[side])); }

Vec2 MarginContainer::content_minimum_size() const {
    Vec2 m;
    for (Control* c : layout_children()) {
        const Vec2 s = c->combined_minimum_size();
        // Children overlap instead of stacking, so each axis takes its own maximum: 40x10 and
        // 20x30 need 40x30.
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    }
    return m + Vec2{margin(kSideLeft) + margin(kSideRight), margin(kSideTop) + margin(kSideBottom)};
}

void MarginContainer::sort_children() {
    const Rect2 inner{margin(kSideLeft), margin(kSideTop), size().x - margin(kSideLeft) - margin(kSideRight),
                      size().y - margin(kSideTop) - margin(kSideBottom)};
    for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

}  // namespace engine
