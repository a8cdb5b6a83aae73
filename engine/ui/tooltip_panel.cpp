/*
 * Measures the tooltip's text unwrapped, wraps it only when it is too wide, and places the panel
 * from the size that results, so the text has to be set before placing.
 */
#include "engine/ui/tooltip_panel.hpp"

#include <algorithm>

#include "engine/render/font_metrics.hpp"
#include "engine/ui/label.hpp"

namespace engine {

TooltipPanel::TooltipPanel() : PanelContainer("Tooltip") {
    set_mouse_filter(MouseFilter::Ignore);
    set_process_mode(ProcessMode::Always);
    label_ = make_child<Label>();
    label_->set_theme_type_variation("TooltipLabel");
    label_->set_auto_translate(false);  // texts arrive translated
    hide();
}

const std::string& TooltipPanel::text() const { return label_->text(); }

void TooltipPanel::set_text(const std::string& text) {
    label_->set_autowrap(false);
    label_->set_text(text);
    // Long texts wrap at the theme's width.
    const float max_w = static_cast<float>(theme_constant("max_width"));
    if (label_->combined_minimum_size().x > max_w) {
        label_->set_autowrap(true);
        label_->set_custom_minimum_size({max_w, 0});
        label_->set_size({max_w, 0});
    } else {
        // Drops the fixed width that an earlier long text left behind.
        label_->set_custom_minimum_size({});
    }
    set_size({});
}

void TooltipPanel::place_beside(Vec2 p, const Rect2& window) {
    set_size({});
    const Vec2 s = size();
    const float gap = static_cast<float>(theme_constant("pointer_gap"));
    Vec2 at = p + Vec2{gap, gap};
    // With a gap of 12 and a width of 100, a point at x 780 in a window ending at 800 would reach
    // 892, so the panel flips to 668.
    if (at.x + s.x > window.end().x) at.x = p.x - gap - s.x;
    if (at.y + s.y > window.end().y) at.y = p.y - gap - s.y;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids; a panel wider than the window starts at its left edge.
    at.x = std::clamp(at.x, window.position.x, std::max(window.position.x, window.end().x - s.x));
    at.y = std::clamp(at.y, window.position.y, std::max(window.position.y, window.end().y - s.y));
    set_global_position(at);
}

}  // namespace engine
