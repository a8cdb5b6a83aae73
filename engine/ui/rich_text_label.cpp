/*
 * Lays parsed rich text out into positioned runs grouped by line, then draws and hit-tests from
 * those runs. A new text or width rebuilds runs_, lines_ and total_chars_ in relayout(); the
 * reveal limits and the scroll offset are applied afterwards, so changing them needs only a
 * redraw. Runs refer to spans of doc_ by index, so the document must not change without a new
 * layout. Run positions are in content space: scroll_ is subtracted to draw and added to hit-test.
 */
#include "engine/ui/rich_text_label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

RichTextLabel::RichTextLabel(std::string markup, std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
    set_text(std::move(markup));
}

void RichTextLabel::set_text(std::string markup) {
    markup_ = std::move(markup);
    doc_ = parse_bbcode(markup_);
    scroll_ = 0.0f;
    laid_out_width_ = -1.0f;
    relayout();
}

void RichTextLabel::set_fit_content(bool on) {
    fit_content_ = on;
    update_minimum_size();
}

void RichTextLabel::set_scroll_active(bool on) {
    scroll_active_ = on;
    scroll_ = 0.0f;
    queue_redraw();
}

// The line number counts laid-out lines, after wrapping. Near the end the scroll stops at the last
// full view, so the line may not reach the top.
void RichTextLabel::scroll_to_line(int line) {
    if (lines_.empty()) return;
    line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const float max = std::max(0.0f, content_height_ - size().y);
    scroll_ = std::clamp(lines_[static_cast<std::size_t>(line)].top, 0.0f, max);
    queue_redraw();
}

void RichTextLabel::set_visible_characters(int n) {
    visible_chars_ = n;
    queue_redraw();
}

// Works from the present character total, rounded down: half of 25 shows 12. From 1 upwards the
// limit is removed with -1, so the whole text stays visible even if the total changes later.
void RichTextLabel::set_percent_visible(float p) {
    if (p >= 1.0f) set_visible_characters(-1);
    else set_visible_characters(static_cast<int>(std::floor(std::max(0.0f, p) * static_cast<float>(total_chars_))));
}

void RichTextLabel::set_visible_line_count(int n) {
    visible_lines_ = n;
    queue_redraw();
}

// Bold is tested first, so text that is both bold and italic uses the bold font.
FontId RichTextLabel::font_for(const RichStyle& s) const {
    if (s.bold) return theme_font("bold_font");
    if (s.italic) return theme_font("italics_font");
    return theme_font("font");
}

void RichTextLabel::on_resized() {
    // Line breaks depend on the width alone, so a change of height keeps the layout.
    if (size().x != laid_out_width_) relayout();
}

// Collects runs for the current line and hands them to finish_line() at each break, since the
// line's height and alignment shift are known only once it is complete. A width of zero or less
// turns wrapping off.
void RichTextLabel::relayout() {
    const FontMetrics& fm = font_metrics();
    const int fsize = theme_font_size();
    const float width = size().x;
    laid_out_width_ = width;
    runs_.clear();
    lines_.clear();
    total_chars_ = 0;

    std::vector<Run> line_runs;
    float x = 0.0f, y = 0.0f;
    HAlign line_align = HAlign::Left;
    bool line_has_content = false;
    auto finish_line = [&] {
        // The base font sets the least height, so an empty line still takes up space.
        float ascent = fm.ascent(theme_font(), fsize), height = fm.line_height(theme_font(), fsize);
        for (const Run& r : line_runs) {
            if (r.image) {
                ascent = std::max(ascent, r.rect.size.y);
                height = std::max(height, r.rect.size.y);
            }
        }
        float shift = 0.0f;
        // x is the width used so far: with a width of 200 and 151 used, a centred line moves by
        // 24. A line wider than the label gives a negative shift, which is raised to zero below so
        // that its start stays in view.
        if (line_align == HAlign::Center) shift = std::floor((width - x) * 0.5f);
        else if (line_align == HAlign::Right) shift = width - x;
        // The first run index is taken before the runs are appended.
        Line line{runs_.size(), line_runs.size(), y, height};
        for (Run& r : line_runs) {
            r.rect.position.x += std::max(0.0f, shift);
            r.baseline = y + ascent;
            // Images stand on the baseline: with an ascent of 12, an image 10 high starts 2 below
            // the line's top. Text runs span the full line height, which also makes links easier
            // to hit.
            r.rect.position.y = r.image ? y + ascent - r.rect.size.y : y;
            if (!r.image) r.rect.size.y = height;
            runs_.push_back(std::move(r));
        }
        lines_.push_back(line);
        line_runs.clear();
        y += height + static_cast<float>(theme_constant("line_spacing"));
        x = 0.0f;
        line_has_content = false;
    };
    auto add_text = [&](std::size_t span, std::string_view text, FontId font) {
        if (text.empty()) return;
        Run r;
        r.span = span;
        // Characters are counted after glyph substitution, because the reveal limit is applied to
        // this stored text when drawing.
        r.text = with_fallback_glyphs(text, font);
        r.font = font;
        const float w = fm.text_width(font, fsize, r.text);
        r.rect = {x, 0, w, 0};
        r.char_start = total_chars_;
        r.char_count = static_cast<int>(utf8_length(r.text));
        total_chars_ += r.char_count;
        x += w;
        line_runs.push_back(std::move(r));
        line_has_content = true;
    };
    for (std::size_t si = 0; si < doc_.spans.size(); ++si) {
        const RichSpan& span = doc_.spans[si];
        // The alignment is taken while the line is still empty, so a later span on the same line
        // cannot change it.
        if (!line_has_content && line_runs.empty()) line_align = span.style.align;
        if (span.kind == RichSpan::Kind::Newline) {
            finish_line();
            // Added after the line is finished, so in "ab\ncd" the second line starts at character
            // 3.
            ++total_chars_;  // the newline counts, so typing pauses there
            continue;
        }
        if (span.kind == RichSpan::Kind::Image) {
            Run r;
            r.span = si;
            r.image = textures().load(span.text);
            Vec2 s = span.image_size;
            // With no size in the markup, a positive theme size gives a square; otherwise the
            // texture's own size is used if it is known.
            if (s == Vec2{}) {
                const int theme_size = theme_constant("image_size");
                if (theme_size > 0) s = {float(theme_size), float(theme_size)};
                else if (const TextureInfo* info = textures().info(r.image)) s = {float(info->width), float(info->height)};
            }
            // Breaks only if something is already on the line; an image wider than the label would
            // otherwise leave an empty line before it. Words follow the same rule.
            if (width > 0 && line_has_content && x + s.x > width) finish_line();
            r.rect = {x, 0, s.x, s.y};
            r.char_start = total_chars_;
            // An image counts as one character when text is revealed step by step.
            r.char_count = 1;
            ++total_chars_;
            x += s.x;
            line_runs.push_back(std::move(r));
            line_has_content = true;
            continue;
        }
        const FontId font = font_for(span.style);
        // Word by word: a word that does not fit starts a new line; spaces at a break vanish.
        std::string_view text = span.text;
        std::size_t i = 0;
        std::string pending;
        while (i < text.size()) {
            // A word ends at a space, or between two characters of a text written without spaces.
            const std::size_t end = next_word_end(text, i);
            const bool spaced = end < text.size() && text[end] == ' ';
            const std::string_view word = text.substr(i, end - i);
            const float w = fm.text_width(font, fsize, word);
            if (width > 0 && line_has_content && x + w > width && !word.empty()) finish_line();
            add_text(si, word, font);
            if (!spaced) {
                i = end;
                continue;
            }
            {
                // One space after the word, unless it ends the line.
                const float sw = fm.text_width(font, fsize, " ");
                if (width > 0 && x + sw > width) {
                    finish_line();
                    // The dropped space is still counted, so a wrap at this point does not alter
                    // the total.
                    total_chars_ += 1;
                } else {
                    add_text(si, " ", font);
                }
            }
            i = end + 1;
        }
    }
    // Closes the last open line and gives an empty document one blank line. A trailing newline
    // adds no further line.
    if (!line_runs.empty() || lines_.empty() || line_has_content) finish_line();
    content_height_ = lines_.empty() ? 0.0f : lines_.back().top + lines_.back().height;
    update_minimum_size();
    queue_redraw();
}

Vec2 RichTextLabel::content_minimum_size() const {
    // Without fit-content the label asks for no space and relies on the size it is given.
    if (!fit_content_) return {};
    return {0.0f, std::ceil(content_height_)};
}

void RichTextLabel::draw_control() {
    const int fsize = theme_font_size();
    const Color base = theme_color("default_color");
    const Color link = theme_color("link_color");
    const bool clip = scroll_active_ && content_height_ > size().y;
    if (clip) draw_clip_begin(Rect2({}, size()));
    const int budget = visible_chars_ < 0 ? total_chars_ : visible_chars_;
    const std::size_t lines = visible_lines_ < 0 ? lines_.size() : std::min(lines_.size(), std::size_t(visible_lines_));
    for (std::size_t li = 0; li < lines; ++li) {
        const Line& line = lines_[li];
        // Skips lines entirely above or below the visible area.
        if (line.top - scroll_ > size().y || line.top + line.height - scroll_ < 0) continue;
        for (std::size_t k = 0; k < line.run_count; ++k) {
            const Run& r = runs_[line.first_run + k];
            // Runs are stored in ascending character order, so nothing later on this line can be
            // within the limit either.
            if (r.char_start >= budget) break;
            const RichSpan& span = doc_.spans[r.span];
            const Vec2 offset{0, -scroll_};
            if (r.image) {
                draw_texture_rect_region(r.image, {r.rect.position + offset, r.rect.size}, {});
                continue;
            }
            std::string_view text = r.text;
            if (r.char_start + r.char_count > budget)
                text = text.substr(0, utf8_offset(text, static_cast<std::size_t>(budget - r.char_start)));
            const Color c = span.style.color ? *span.style.color : (span.style.url ? link : base);
            draw_string(r.font, fsize, Vec2{r.rect.position.x, r.baseline} + offset, text, c,
                        static_cast<float>(theme_constant("outline_size")), theme_color("font_outline_color"));
            if (span.style.url) {
                // Links are underlined.
                const float uy = r.baseline + 2.0f - scroll_;
                // Measures the text actually shown, so the underline grows with the revealed part.
                draw_line({r.rect.position.x, uy}, {r.rect.position.x + font_metrics().text_width(r.font, fsize, text), uy}, c);
            }
        }
    }
    if (clip) draw_clip_end();
}

std::optional<std::string> RichTextLabel::link_at(Vec2 local) const {
    const Vec2 p = local + Vec2{0, scroll_};
    for (const Run& r : runs_) {
        const RichSpan& span = doc_.spans[r.span];
        if (span.style.url && r.rect.has_point(p)) return span.style.url;
    }
    return std::nullopt;
}

void RichTextLabel::on_mouse_exit() {
    if (hovered_link_) {
        // Copied and cleared before the signal, so a handler already finds no hovered link.
        const std::string was = *hovered_link_;
        hovered_link_.reset();
        meta_hover_ended.emit(was);
    }
}

void RichTextLabel::gui_input(const InputEvent& ev) {
    if (const auto* b = ev.as<MouseButtonEvent>(); b && b->pressed && scroll_active_ &&
                                                   (b->button == MouseButton::WheelUp || b->button == MouseButton::WheelDown)) {
        const float max = std::max(0.0f, content_height_ - size().y);
        const float before = scroll_;
        // One notch at factor 1 moves 40 units. With content 300 high in a label of 200, scrolling
        // down from 80 stops at 100.
        scroll_ = std::clamp(scroll_ + (b->button == MouseButton::WheelUp ? -1.0f : 1.0f) * 40.0f * b->factor, 0.0f, max);
        // At either end the event is left unaccepted, because the label did not use it.
        if (scroll_ != before) {
            queue_redraw();
            accept_event();
        }
        return;
    }
    auto p = primary_pointer(ev);
    if (!p) return;
    const auto link = link_at(p->position);
    // Hovering is for the mouse; a dragging finger does not change it. Comparing payloads means
    // that moving between runs of one link sends no signals.
    if (p->phase == PointerPhase::Move && !p->touch) {
        if (link != hovered_link_) {
            if (hovered_link_) meta_hover_ended.emit(*hovered_link_);
            hovered_link_ = link;
            if (link) meta_hover_started.emit(*link);
        }
        return;
    }
    if (!link) return;
    // A link takes its press, so the click goes nowhere else; it fires on release over it.
    accept_event();
    if (p->phase == PointerPhase::Release) meta_clicked.emit(*link);
}

}  // namespace engine
