/*
 * Keeps a value clamped to a range and draws it as a fill over a background, with the percentage
 * on top. ratio() feeds both the fill width and the text, and gives 0 for an empty range.
 */
#include "engine/ui/progress_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/font_metrics.hpp"

namespace engine {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

// The bounds may come in either order; the current value is then clamped into the new range.
void ProgressBar::set_range(double min, double max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    set_value(value_);
}

void ProgressBar::set_value(double v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    queue_redraw();
}

void ProgressBar::set_show_percentage(bool on) {
    show_percentage_ = on;
    update_minimum_size();
}

void ProgressBar::set_fill_color(Color c) {
    fill_color_ = c;
    queue_redraw();
}

Vec2 ProgressBar::content_minimum_size() const {
    Vec2 m = theme_stylebox("background").minimum_size();
    if (show_percentage_) m.y += font_metrics().line_height(theme_font(), theme_font_size());
    // Keeps the bar at least 8 by 8 even when the theme's box has no margins.
    return {std::max(m.x, 8.0f), std::max(m.y, 8.0f)};
}

void ProgressBar::draw_control() {
    theme_stylebox("background").draw(*this, Rect2({}, size()));
    const float w = std::round(size().x * static_cast<float>(ratio()));
    // A fill that rounds to zero pixels is skipped, so the fill box's borders do not show.
    if (w > 0) {
        StyleBox fill = theme_stylebox("fill");
        if (fill_color_) fill.bg_color = *fill_color_;
        fill.draw(*this, {0, 0, w, size().y});
    }
    if (!show_percentage_) return;
    // Rounded down, so 0.999 shows 99% and 100% appears only when the bar is full.
    const std::string text = std::to_string(static_cast<int>(std::floor(ratio() * 100.0))) + "%";
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    const Vec2 at{std::floor((size().x - fm.text_width(font, fsize, text)) * 0.5f),
                  std::floor((size().y - fm.line_height(font, fsize)) * 0.5f) + fm.ascent(font, fsize)};
    draw_string(font, fsize, at, text, theme_color("font_color"), 1.0f, theme_color("font_outline_color"));
}

}  // namespace engine
