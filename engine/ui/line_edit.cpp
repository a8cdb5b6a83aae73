/*
 * Edits a single line of UTF-8 text through pointer, text and key events. The selection is the
 * span between anchor_ and caret_, both counted in code points; equal values mean no selection.
 * byte_of converts these positions to byte offsets before text_ is touched, and x_of converts them
 * to pixels. User edits go through insert_text or erase_selection and end in changed, which emits
 * text_changed, while set_text emits nothing. The length limit is applied in insert_text alone.
 */
#include "engine/ui/line_edit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/os/os.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
}

int LineEdit::length() const { return static_cast<int>(utf8_length(text_)); }
std::size_t LineEdit::byte_of(int pos) const { return utf8_offset(text_, static_cast<std::size_t>(std::max(0, pos))); }

void LineEdit::set_text(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = length();
    update_minimum_size();
    queue_redraw();
}

void LineEdit::set_placeholder(std::string key) {
    placeholder_ = std::move(key);
    queue_redraw();
}

void LineEdit::set_editable(bool on) {
    editable_ = on;
    queue_redraw();
}

void LineEdit::set_caret(int pos) {
    caret_ = anchor_ = std::clamp(pos, 0, length());
    queue_redraw();
}

// The order is kept: from becomes the fixed end and to the moving caret, even when from is the
// larger. Code that needs a start and an end sorts them first.
void LineEdit::select(int from, int to) {
    anchor_ = std::clamp(from, 0, length());
    caret_ = std::clamp(to, 0, length());
    queue_redraw();
}

std::string LineEdit::selected_text() const {
    const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    // In "héllo", positions 1 to 3 are bytes 1 to 4, because é takes two bytes, and the result is
    // "él".
    return text_.substr(byte_of(a), byte_of(b) - byte_of(a));
}

// Emits no signal; callers call changed themselves, so replacing a selection in insert_text
// reports one change instead of two.
void LineEdit::erase_selection() {
    if (!has_selection()) return;
    const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    text_.erase(byte_of(a), byte_of(b) - byte_of(a));
    caret_ = anchor_ = a;
}

void LineEdit::changed() {
    queue_redraw();
    text_changed.emit(text_);
}

bool LineEdit::insert_text(std::string_view in) {
    // One line only: line breaks and other control characters are dropped.
    std::string clean;
    // The cast to unsigned lets the bytes of multi-byte characters through; where char is signed
    // they would be negative and fail the 0x20 test.
    for (char c : in)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
    const bool had_selection = has_selection();
    // Done before the room is measured, so the replaced characters free their space. With a limit
    // of 5 and two characters of "hello" selected, pasting "xyz" inserts "xy".
    erase_selection();
    if (max_length_ > 0) {
        const int room = std::max(0, max_length_ - length());
        clean.resize(utf8_offset(clean, static_cast<std::size_t>(room)));
    }
    // With nothing left to insert, removing the selection still counts as a change.
    if (clean.empty()) {
        if (had_selection) changed();
        return had_selection;
    }
    text_.insert(byte_of(caret_), clean);
    // The caret moves before changed emits, so listeners see the text and caret in agreement.
    caret_ = anchor_ = caret_ + static_cast<int>(utf8_length(clean));
    changed();
    return true;
}

// Measured from the start of the text, ignoring scroll and margins; callers add those.
float LineEdit::x_of(int pos) const {
    return font_metrics().text_width(theme_font(), theme_font_size(), std::string_view(text_).substr(0, byte_of(pos)));
}

// Returns the caret position nearest to a local x, undoing the margin and scroll first. A
// character spanning 10 to 20 splits at 15: x = 14 lands before it, x = 16 after it. Past the last
// midpoint the result is the end of the text.
int LineEdit::char_at(float local_x) const {
    const float x = local_x - theme_stylebox("normal").margin(kSideLeft) + scroll_x_;
    const int n = length();
    for (int i = 0; i < n; ++i)
        if (x < (x_of(i) + x_of(i + 1)) * 0.5f) return i;
    return n;
}

Vec2 LineEdit::content_minimum_size() const {
    const FontMetrics& fm = font_metrics();
    // The width is that of four M's whatever the text holds, so typing never widens the field;
    // longer text scrolls.
    return theme_stylebox("normal").minimum_size() + Vec2{fm.text_width(theme_font(), theme_font_size(), "MMMM"),
                                                          fm.line_height(theme_font(), theme_font_size())};
}

void LineEdit::draw_control() {
    const StyleBox box = theme_stylebox("normal");
    box.draw(*this, Rect2({}, size()));
    const Rect2 area = box.content_rect(Rect2({}, size()));
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    // Keep the caret in view.
    const float cx = x_of(caret_);
    // scroll_x_ moves only as far as needed, and only here, so char_at works with the scroll last
    // drawn. In an area 100 wide, a caret at 130 sets it to 30; moving the caret back to 20 then
    // sets it to 20.
    if (cx - scroll_x_ > area.size.x) scroll_x_ = cx - area.size.x;
    if (cx < scroll_x_) scroll_x_ = cx;
    draw_clip_begin(area);
    const float y = area.position.y + std::floor((area.size.y - fm.line_height(font, fsize)) * 0.5f);
    const Vec2 origin{area.position.x - scroll_x_, y};
    if (has_selection()) {
        const float a = x_of(std::min(anchor_, caret_)), b = x_of(std::max(anchor_, caret_));
        draw_rect({origin.x + a, y, b - a, fm.line_height(font, fsize)}, theme_color("selection_color"));
    }
    if (text_.empty() && !placeholder_.empty())
        draw_string(font, fsize, origin + Vec2{0, fm.ascent(font, fsize)}, translate(placeholder_), theme_color("font_placeholder_color"));
    else
        draw_string(font, fsize, origin + Vec2{0, fm.ascent(font, fsize)}, with_fallback_glyphs(text_, font),
                    theme_color(editable_ ? "font_color" : "font_disabled_color"));
    // Drawn inside the clip and after the text, so it stays on top of the glyphs and the
    // selection.
    if (has_focus() && editable_) draw_rect({origin.x + cx, y, 2, fm.line_height(font, fsize)}, theme_color("caret_color"));
    draw_clip_end();
}

void LineEdit::gui_input(const InputEvent& ev) {
    if (auto p = primary_pointer(ev)) {
        if (p->phase == PointerPhase::Press) {
            if (p->double_click) select_all();
            else set_caret(char_at(p->position.x));
            selecting_ = true;
            accept_event();
        } else if (p->phase == PointerPhase::Move && selecting_ && p->held) {
            // Only the caret follows the pointer; anchor_ stays where the press put it, which is
            // what makes the selection grow.
            caret_ = char_at(p->position.x);
            queue_redraw();
            accept_event();
        } else if (p->phase == PointerPhase::Release) {
            selecting_ = false;
            accept_event();
        }
        return;
    }
    if (const auto* t = ev.as<TextEvent>()) {
        // A read-only field still accepts the event but leaves its text alone.
        if (editable_) insert_text(t->text);
        accept_event();
        return;
    }
    const auto* k = ev.as<KeyEvent>();
    if (!k || !k->pressed) return;
    const bool shift = k->mods.shift;
    // Shared by the arrow, Home and End keys. Without shift the anchor follows and the selection
    // collapses; with shift it stays and the selection extends. Targets may run one past either
    // end, since they are clamped here.
    auto move = [&](int to) {
        caret_ = std::clamp(to, 0, length());
        if (!shift) anchor_ = caret_;
        queue_redraw();
    };
    bool taken = true;
    if (k->mods.ctrl && k->keycode == 'a') select_all();
    else if (k->mods.ctrl && k->keycode == 'c') {
        if (has_selection()) os().clipboard_set(selected_text());
    } else if (k->mods.ctrl && k->keycode == 'x') {
        if (has_selection()) {
            os().clipboard_set(selected_text());
            // On a read-only field, cut only copies.
            if (editable_) {
                erase_selection();
                changed();
            }
        }
    } else if (k->mods.ctrl && k->keycode == 'v') {
        if (editable_) insert_text(os().clipboard_get());
    } else if (k->keycode == key::kLeft) {
        // Without shift, an arrow key first collapses a selection to its edge: with anchor 2 and
        // caret 5, Left goes to 2 and Right to 5.
        move(has_selection() && !shift ? std::min(anchor_, caret_) : caret_ - 1);
    } else if (k->keycode == key::kRight) {
        move(has_selection() && !shift ? std::max(anchor_, caret_) : caret_ + 1);
    } else if (k->keycode == key::kHome) move(0);
    else if (k->keycode == key::kEnd) move(length());
    else if (k->keycode == key::kBackspace && editable_) {
        // Backspace without a selection selects the character before the caret, then shares the
        // erase below. From caret 3 the anchor becomes 2 and both end at 2. At position 0 nothing
        // is selected, so no change is emitted.
        if (!has_selection() && caret_ > 0) anchor_ = caret_ - 1;
        if (has_selection()) {
            erase_selection();
            changed();
        }
    } else if (k->keycode == key::kDelete && editable_) {
        // The mirror of Backspace: the anchor goes one past the caret, and erase_selection leaves
        // the caret where it was.
        if (!has_selection() && caret_ < length()) anchor_ = caret_ + 1;
        if (has_selection()) {
            erase_selection();
            changed();
        }
    } else if (k->keycode == key::kEnter) {
        text_submitted.emit(text_);
    } else {
        taken = false;  // Tab and the rest go on (focus moves, the cancel action)
    }
    if (taken) accept_event();
}

}  // namespace engine
