/*
 * Draws a toggle as a square box, a tick while the toggle is on and a caption to the right, in
 * place of Button's own measuring and drawing. Pointer and key handling stays with BaseButton.
 * Both methods here read check_size and h_separation from the theme and have to stay in step, or
 * the caption would not fit the measured width.
 */
#include "engine/ui/check_box.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"

namespace engine {

CheckBox::CheckBox(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    // Without toggle mode set_pressed does nothing, and activate does not flip the state that the
    // tick shows.
    set_toggle_mode(true);
    set_text_alignment(HAlign::Left);
}

Vec2 CheckBox::content_minimum_size() const {
    const auto box = static_cast<float>(theme_constant("check_size"));
    const FontMetrics& fm = font_metrics();
    const float text_w = shown_text().empty() ? 0.0f : std::ceil(fm.text_width(theme_font(), theme_font_size(), shown_text()));
    const float gap = shown_text().empty() ? 0.0f : static_cast<float>(theme_constant("h_separation"));
    const Vec2 m = theme_stylebox("normal").minimum_size();
    // The line height counts even without a caption, so leaving out the text does not lower the
    // row. A box of 20, a gap of 6 and 62 of text give a width of 88 before the margins.
    return {box + gap + text_w + m.x, std::max(box, fm.line_height(theme_font(), theme_font_size())) + m.y};
}

void CheckBox::draw_control() {
    const StyleBox sb = theme_stylebox("normal");
    const Rect2 area = sb.content_rect(Rect2({}, size()));
    const auto box = static_cast<float>(theme_constant("check_size"));
    const Rect2 r{area.position.x, area.position.y + std::floor((area.size.y - box) * 0.5f), box, box};
    const bool off = draw_mode() == DrawMode::Disabled;
    const Color frame = theme_color("box_color");
    StyleBox::flat(is_hovered() ? frame.lerp(colors::kWhite, 0.25f) : frame, 3).draw(*this, r);
    if (is_pressed()) {
        const Color tick = off ? theme_color("font_disabled_color") : theme_color("check_color");
        draw_polyline({r.position + Vec2{box * 0.22f, box * 0.52f}, r.position + Vec2{box * 0.42f, box * 0.72f},
                       r.position + Vec2{box * 0.78f, box * 0.28f}},
                      tick, std::max(2.0f, box * 0.14f));
    }
    if (shown_text().empty()) return;
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    const float x = r.end().x + static_cast<float>(theme_constant("h_separation"));
    const float y = area.position.y + std::floor((area.size.y - fm.line_height(font, fsize)) * 0.5f) + fm.ascent(font, fsize);
    draw_string(font, fsize, {x, y}, shown_text(), theme_color(off ? "font_disabled_color" : "font_color"));
}

}  // namespace engine
