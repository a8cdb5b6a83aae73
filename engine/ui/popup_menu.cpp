/*
 * Stacks text rows and separators in a popup and turns pointer or key input into one choice.
 * item_rect() is the single source of row positions: drawing and item_at() both rely on it, and
 * content_minimum_size() has to use the same row heights. Pointer and keys move the same
 * highlighted_ index, and both end in choose(), which refuses separators and disabled items.
 */
#include "engine/ui/popup_menu.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"
#include "engine/ui/pointer.hpp"

namespace engine {

PopupMenu::PopupMenu(std::string name) : Popup(std::move(name)) {
    set_modal(false);
    set_close_on_cancel(true);
    set_focus_mode(FocusMode::All);
}

void PopupMenu::add_item(std::string text, int id) {
    // A negative id is replaced by the item's own index, so a third entry added without one gets
    // id 2. Separators take up an index as well.
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id});
    update_minimum_size();
}

void PopupMenu::add_separator() {
    Item sep;
    sep.separator = true;
    items_.push_back(sep);
    update_minimum_size();
}

void PopupMenu::clear() {
    items_.clear();
    // The old highlight would otherwise refer to a row that is gone.
    highlighted_ = -1;
    update_minimum_size();
}

void PopupMenu::set_item_disabled(int index, bool disabled) {
    if (index < 0 || index >= item_count()) return;
    items_[static_cast<std::size_t>(index)].disabled = disabled;
    queue_redraw();
}

void PopupMenu::set_highlighted(int index) {
    highlighted_ = index;
    queue_redraw();
}

void PopupMenu::set_minimum_width(float w) {
    min_width_ = w;
    update_minimum_size();
}

bool PopupMenu::selectable(int i) const {
    return i >= 0 && i < item_count() && !items_[static_cast<std::size_t>(i)].separator &&
           !items_[static_cast<std::size_t>(i)].disabled;
}

// Adds up the rows above the index, which must be valid. With a top margin of 4 and an item height
// of 24, the row after one item and one separator starts at 4 + 24 + 8 = 36.
Rect2 PopupMenu::item_rect(int index) const {
    const StyleBox panel = theme_stylebox("panel");
    const auto h = static_cast<float>(theme_constant("item_height"));
    float y = panel.margin(kSideTop);
    for (int i = 0; i < index; ++i) y += items_[static_cast<std::size_t>(i)].separator ? 8.0f : h;
    const float row_h = items_[static_cast<std::size_t>(index)].separator ? 8.0f : h;
    return {panel.margin(kSideLeft), y, size().x - panel.minimum_size().x, row_h};
}

int PopupMenu::item_at(Vec2 local) const {
    for (int i = 0; i < item_count(); ++i)
        if (item_rect(i).has_point(local)) return i;
    return -1;
}

Vec2 PopupMenu::content_minimum_size() const {
    const FontMetrics& fm = font_metrics();
    const auto h = static_cast<float>(theme_constant("item_height"));
    const auto pad = static_cast<float>(theme_constant("item_padding"));
    float w = 0.0f, total = 0.0f;
    for (const Item& it : items_) {
        total += it.separator ? 8.0f : h;
        // The translated text is measured because that is what gets drawn; a change of language
        // therefore needs a new minimum size.
        if (!it.separator) w = std::max(w, fm.text_width(theme_font(), theme_font_size(), translate(it.text)));
    }
    const Vec2 m = theme_stylebox("panel").minimum_size();
    return {std::max(min_width_, std::ceil(w + 2 * pad + m.x)), total + m.y};
}

void PopupMenu::draw_control() {
    theme_stylebox("panel").draw(*this, Rect2({}, size()));
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    const auto pad = static_cast<float>(theme_constant("item_padding"));
    for (int i = 0; i < item_count(); ++i) {
        const Item& it = items_[static_cast<std::size_t>(i)];
        const Rect2 r = item_rect(i);
        if (it.separator) {
            draw_line({r.position.x + 4, r.center().y}, {r.end().x - 4, r.center().y}, theme_color("separator_color"));
            continue;
        }
        if (i == highlighted_ && !it.disabled) theme_stylebox("hover").draw(*this, r);
        // Centres the line of text in the row, then adds the ascent because draw_string is given a
        // baseline.
        const float y = r.position.y + std::floor((r.size.y - fm.line_height(font, fsize)) * 0.5f) + fm.ascent(font, fsize);
        draw_string(font, fsize, {r.position.x + pad, y}, translate(it.text),
                    theme_color(it.disabled ? "font_disabled_color" : "font_color"));
    }
}

void PopupMenu::choose(int index) {
    if (!selectable(index)) return;
    // The id is copied and the menu hidden before the signals go out, so a handler may clear or
    // refill the list without changing what is reported.
    const int id = items_[static_cast<std::size_t>(index)].id;
    hide();
    index_pressed.emit(index);
    id_pressed.emit(id);
}

void PopupMenu::gui_input(const InputEvent& ev) {
    if (auto p = primary_pointer(ev)) {
        const int at = item_at(p->position);
        if (p->phase == PointerPhase::Move) {
            // Leaving all rows clears the highlight, while passing over a separator or disabled
            // item keeps the last one.
            if (at != highlighted_ && (at < 0 || selectable(at))) set_highlighted(at);
        } else if (p->phase == PointerPhase::Release) {
            choose(at);
        }
        accept_event();
        return;
    }
    const auto* k = ev.as<KeyEvent>();
    if (!k || !k->pressed) return;
    if (k->keycode == key::kDown || k->keycode == key::kUp) {
        const int dir = k->keycode == key::kDown ? 1 : -1;
        for (int step = 1; step <= item_count(); ++step) {
            // Wraps round at both ends; the added item_count() * 2 keeps the left side of % from
            // going negative. With four items and no highlight, Down gives (-1 + 1 + 8) % 4 = 0
            // and Up gives (0 - 1 + 8) % 4 = 3. An empty menu never enters the loop, so there is
            // no division by zero.
            const int i = ((highlighted_ < 0 ? (dir > 0 ? -1 : 0) : highlighted_) + dir * step + item_count() * 2) % item_count();
            if (selectable(i)) {
                set_highlighted(i);
                break;
            }
        }
        accept_event();
    } else if (k->keycode == key::kEnter || k->keycode == key::kSpace) {
        // With nothing highlighted the index is -1, which choose() ignores, but the key is still
        // consumed.
        choose(highlighted_);
        accept_event();
    }
}

}  // namespace engine
