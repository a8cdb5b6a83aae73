/*
 * Turns a source string into translated, laid-out lines and draws them aligned, optionally cut to
 * a number of characters or lines. refresh rebuilds everything derived from the text, theme or
 * language; relayout redoes only the line breaks, and only when the wrap width differs from the
 * last one used. The lines hold byte offsets into shown_, so the two must be rebuilt together.
 * Limits on characters and lines act at measuring or drawing time and leave the layout alone.
 */
#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"

namespace engine {

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
    refresh();
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    refresh();
}

void Label::refresh() {
    shown_ = with_fallback_glyphs(translate(text_), theme_font());
    // Newlines are left out because draw_control does not charge them against the visible
    // character budget either.
    char_count_ = 0;
    for (std::size_t i = 0; i < shown_.size();)
        if (utf8_next(shown_, i) != '\n') ++char_count_;
    // No real width is negative, so this forces relayout to run even though the width may be
    // unchanged while the text or font is new.
    laid_out_width_ = -1.0f;
    relayout();
    update_minimum_size();
    queue_redraw();
}

// Kept at 1 or more, since relayout passes 0 to mean that wrapping is off.
float Label::wrap_width() const { return std::max(1.0f, size().x - theme_stylebox("normal").minimum_size().x); }

void Label::set_max_lines_visible(int lines) {
    if (lines == max_lines_) return;
    max_lines_ = lines;
    update_minimum_size();
    queue_redraw();
}

std::size_t Label::shown_lines() const {
    // A negative limit means all lines; 0 hides every line.
    return max_lines_ < 0 ? lines_.size() : std::min(lines_.size(), static_cast<std::size_t>(max_lines_));
}

void Label::relayout() {
    const float width = autowrap_ ? wrap_width() : 0.0f;
    if (width == laid_out_width_) return;
    laid_out_width_ = width;
    wrap_text(shown_, theme_font(), theme_font_size(), width, lines_);
}

void Label::on_resized() {
    if (!autowrap_) return;
    const auto before = lines_.size();
    relayout();
    // While wrapping, the minimum width does not depend on the text, so only a new line count can
    // alter the minimum size.
    if (lines_.size() != before) update_minimum_size();
}

float Label::line_height() const {
    return font_metrics().line_height(theme_font(), theme_font_size()) + static_cast<float>(theme_constant("line_spacing"));
}

Vec2 Label::content_minimum_size() const {
    const Vec2 margins = theme_stylebox("normal").minimum_size();
    const float lh = line_height();
    const std::size_t shown = shown_lines();
    // line_height includes the spacing, but the last line needs none below it: three lines of 20
    // with spacing 4 take 60 - 4 = 56.
    const float height = shown == 0 ? 0.0f : lh * static_cast<float>(shown) - static_cast<float>(theme_constant("line_spacing"));
    // A wrapping label asks for almost no width, so its parent can make it narrower than its text;
    // the height comes from the latest layout.
    if (autowrap_) return Vec2{1.0f, height} + margins;
    float w = 0.0f;
    for (const TextLine& l : lines_) w = std::max(w, l.width);
    return Vec2{std::ceil(w), height} + margins;
}

void Label::set_horizontal_alignment(HAlign a) {
    h_align_ = a;
    queue_redraw();
}

void Label::set_vertical_alignment(VAlign a) {
    v_align_ = a;
    queue_redraw();
}

void Label::set_autowrap(bool on) {
    if (autowrap_ == on) return;
    autowrap_ = on;
    laid_out_width_ = -1.0f;
    relayout();
    update_minimum_size();
}

void Label::set_visible_characters(int n) {
    if (visible_chars_ == n) return;
    visible_chars_ = n;
    queue_redraw();
}

void Label::set_percent_visible(float p) {
    // Storing -1 instead of the count keeps the label fully shown if a longer text is set later.
    // Below 1 the count rounds down: 0.5 of 5 characters shows 2.
    if (p >= 1.0f) set_visible_characters(-1);
    else set_visible_characters(static_cast<int>(std::floor(std::max(0.0f, p) * static_cast<float>(char_count_))));
}

float Label::percent_visible() const {
    // An empty text counts as fully visible, which also avoids dividing by zero.
    if (visible_chars_ < 0 || char_count_ == 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(visible_chars_) / static_cast<float>(char_count_));
}

void Label::draw_control() {
    const StyleBox box = theme_stylebox("normal");
    box.draw(*this, Rect2({}, size()));
    const Rect2 area = box.content_rect(Rect2({}, size()));
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    const FontMetrics& fm = font_metrics();
    const float lh = line_height();
    const std::size_t shown = shown_lines();
    const float text_h = lh * static_cast<float>(shown) - static_cast<float>(theme_constant("line_spacing"));
    float y = area.position.y;
    if (v_align_ == VAlign::Center) y += std::floor((area.size.y - text_h) * 0.5f);
    else if (v_align_ == VAlign::Bottom) y += area.size.y - text_h;
    const Color color = theme_color("font_color");
    const Color outline_color = theme_color("font_outline_color");
    const Color shadow = theme_color("font_shadow_color");
    const auto outline = static_cast<float>(theme_constant("outline_size"));
    std::size_t budget = visible_chars_ < 0 ? char_count_ : static_cast<std::size_t>(visible_chars_);
    for (std::size_t li = 0; li < shown; ++li) {
        const TextLine& l = lines_[li];
        if (budget == 0) break;
        std::string_view line = std::string_view(shown_).substr(l.begin, l.end - l.begin);
        const std::size_t n = utf8_length(line);
        // The cut falls between code points, so a multi-byte character is never split.
        if (n > budget) line = line.substr(0, utf8_offset(line, budget));
        // Spaces skipped at a wrap count as shown characters; a newline does not.
        std::size_t gap = 0;
        if (li + 1 < lines_.size())
            for (std::size_t k = l.end; k < lines_[li + 1].begin; ++k) gap += shown_[k] == '\n' ? 0 : 1;
        // For "ab cd" wrapped at the space with a budget of 4, the first line takes 2 and the gap
        // 1, leaving 1, so the second line shows "c". The test before subtracting keeps the
        // unsigned budget from wrapping around.
        budget = budget > n + gap ? budget - n - gap : 0;
        float x = area.position.x;
        // Alignment uses the full line's width, not the visible part's, so text does not slide
        // sideways as more characters appear.
        if (h_align_ == HAlign::Center) x += std::floor((area.size.x - l.width) * 0.5f);
        else if (h_align_ == HAlign::Right) x += area.size.x - l.width;
        const Vec2 baseline{x, y + fm.ascent(font, fsize)};
        // Drawn first so that the text covers it.
        if (shadow.a > 0.0f) draw_string(font, fsize, baseline + Vec2{1, 2}, line, shadow);
        draw_string(font, fsize, baseline, line, color, outline, outline_color);
        y += lh;
    }
}

}  // namespace engine
