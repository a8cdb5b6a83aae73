/*
 * Measures and draws a caption with an optional icon on top of the states kept by BaseButton.
 * Changes of text, theme or language go through refresh, which rebuilds shown_ from text_;
 * measuring and drawing read shown_ and not the raw key. content_minimum_size and draw_control
 * work out the icon size and the gap in the same way, so a change to one has to be matched in the
 * other.
 */
#include "engine/ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {
namespace {
const char* state_box(BaseButton::DrawMode m) {
    switch (m) {
        case BaseButton::DrawMode::Hover: return "hover";
        case BaseButton::DrawMode::Pressed:
        case BaseButton::DrawMode::HoverPressed: return "pressed";
        case BaseButton::DrawMode::Disabled: return "disabled";
        case BaseButton::DrawMode::Normal: break;
    }
    return "normal";
}
const char* state_font_color(BaseButton::DrawMode m) {
    switch (m) {
        case BaseButton::DrawMode::Hover: return "font_hover_color";
        case BaseButton::DrawMode::Pressed:
        case BaseButton::DrawMode::HoverPressed: return "font_pressed_color";
        case BaseButton::DrawMode::Disabled: return "font_disabled_color";
        case BaseButton::DrawMode::Normal: break;
    }
    return "font_color";
}
}  // namespace

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)), text_(std::move(text)) { refresh(); }

void Button::refresh() {
    // Comes first because the measuring below reads it. The result depends on the font as well as
    // the text, which is why a theme change has to come through here too.
    shown_ = with_fallback_glyphs(translate(text_), theme_font());
    update_minimum_size();
    queue_redraw();
}

void Button::set_text(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    refresh();
}

void Button::set_icon(TextureId texture, Rect2 region) {
    icon_ = texture;
    icon_region_ = region;
    // This also queues the redraw, even when the new icon leaves the minimum size as it was.
    update_minimum_size();
}

void Button::set_icon_size(Vec2 s) {
    icon_size_ = s;
    update_minimum_size();
}

void Button::set_text_alignment(HAlign a) {
    align_ = a;
    queue_redraw();
}

void Button::set_flat(bool on) {
    flat_ = on;
    queue_redraw();
}

// The first size that is set wins: the explicit one, then the region's, then the whole texture's.
// No icon or an unknown texture gives zero, and the callers then leave out both icon and gap.
Vec2 Button::icon_draw_size() const {
    if (!icon_) return {};
    if (icon_size_ != Vec2{}) return icon_size_;
    if (icon_region_.size != Vec2{}) return icon_region_.size;
    const TextureInfo* info = textures().info(icon_);
    return info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
}

Vec2 Button::content_minimum_size() const {
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int size = theme_font_size();
    Vec2 m;
    if (!shown_.empty()) m = {std::ceil(fm.text_width(font, size, shown_)), fm.line_height(font, size)};
    const Vec2 icon = icon_draw_size();
    if (icon.x > 0) {
        m.x += icon.x + (shown_.empty() ? 0.0f : static_cast<float>(theme_constant("h_separation")));
        m.y = std::max(m.y, icon.y);
    }
    // The normal box is measured whatever the state, so hovering or pressing does not change the
    // minimum size.
    m += theme_stylebox("normal").minimum_size();
    if (const int side = theme_constant("min_side"); side > 0) m = {std::max(m.x, float(side)), std::max(m.y, float(side))};
    return m;
}

void Button::draw_control() {
    const DrawMode mode = draw_mode();
    const StyleBox box = theme_stylebox(state_box(mode));
    if (!flat_) box.draw(*this, Rect2({}, size()));
    // A flat button skips only the drawing of the box; the box's margins still place the content.
    const Rect2 area = box.content_rect(Rect2({}, size()));
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    const Vec2 icon = icon_draw_size();
    const float text_w = shown_.empty() ? 0.0f : fm.text_width(font, fsize, shown_);
    const float gap = icon.x > 0 && !shown_.empty() ? static_cast<float>(theme_constant("h_separation")) : 0.0f;
    const float content_w = icon.x + gap + text_w;
    float x = area.position.x;
    // An area 100 wide with 73 of content starts 13 in, the half of 27 rounded down.
    if (align_ == HAlign::Center) x += std::floor((area.size.x - content_w) * 0.5f);
    else if (align_ == HAlign::Right) x += area.size.x - content_w;
    const Color tint = mode == DrawMode::Disabled ? Color{1, 1, 1, 0.5f} : colors::kWhite;
    if (icon.x > 0) {
        draw_texture_rect_region(icon_, {x, area.position.y + std::floor((area.size.y - icon.y) * 0.5f), icon.x, icon.y},
                                 icon_region_, tint);
        x += icon.x + gap;
    }
    if (!shown_.empty()) {
        const float lh = fm.line_height(font, fsize);
        // Centres the line's height in the area, then adds the ascent to get from the top of the
        // line to its baseline.
        const float y = area.position.y + std::floor((area.size.y - lh) * 0.5f) + fm.ascent(font, fsize);
        draw_string(font, fsize, {x, y}, shown_, theme_color(state_font_color(mode)),
                    static_cast<float>(theme_constant("outline_size")), theme_color("font_outline_color"));
    }
}

}  // namespace engine
