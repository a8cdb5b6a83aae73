/*
 * Shows one child control at a time under a row of tabs that the container draws itself. A press
 * on a tab goes through gui_input to set_current_tab, which shows that page, hides the others and
 * emits the signal last. Drawing, hit testing and the minimum width all take tab positions from
 * tab_rect, so they agree. Titles and disabled flags are stored by index in lists that may be
 * shorter than the row of pages.
 */
#include "engine/ui/tab_container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font_metrics.hpp"
#include "engine/ui/pointer.hpp"

namespace engine {

TabContainer::TabContainer(std::string name) : Container(std::move(name)) { set_mouse_filter(MouseFilter::Stop); }

// Rebuilt from the child list at each call. A tab index is the position among Control children;
// other nodes are skipped and take no number.
std::vector<Control*> TabContainer::pages() const {
    std::vector<Control*> out;
    for (const auto& c : children())
        if (auto* ctl = dynamic_cast<Control*>(c.get())) out.push_back(ctl);
    return out;
}

int TabContainer::tab_count() const { return static_cast<int>(pages().size()); }

Control* TabContainer::page(int index) const {
    const auto p = pages();
    return index >= 0 && index < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(index)] : nullptr;
}

// The title belongs to the index, not to the page, and an index past the last page is kept for a
// page added later.
void TabContainer::set_tab_title(int index, std::string title) {
    if (index < 0) return;
    if (titles_.size() <= static_cast<std::size_t>(index)) titles_.resize(static_cast<std::size_t>(index) + 1);
    titles_[static_cast<std::size_t>(index)] = std::move(title);
    queue_redraw();
}

std::string TabContainer::tab_title(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < titles_.size() && !titles_[static_cast<std::size_t>(index)].empty())
        return translate(titles_[static_cast<std::size_t>(index)]);
    const Control* p = page(index);
    return p ? translate(p->name()) : std::string{};
}

// The flag changes the caption's colour and stops presses. set_current_tab does not look at it, so
// code can still choose a disabled tab.
void TabContainer::set_tab_disabled(int index, bool disabled) {
    if (index < 0) return;
    if (disabled_.size() <= static_cast<std::size_t>(index)) disabled_.resize(static_cast<std::size_t>(index) + 1, false);
    disabled_[static_cast<std::size_t>(index)] = disabled;
    queue_redraw();
}

// Clamps the index: with 3 pages, 7 chooses tab 2. Choosing the current tab again reapplies
// visibility but emits nothing.
void TabContainer::set_current_tab(int index) {
    const int n = tab_count();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    const bool changed = index != current_;
    current_ = index;
    // Visibility changes can come back through child_layout_changed, which must not act on a
    // half-switched row.
    switching_ = true;
    const auto p = pages();
    for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)]->set_visible(i == current_);
    switching_ = false;
    queue_sort();
    queue_redraw();
    if (changed) tab_changed.emit(current_);
}

void TabContainer::child_layout_changed(Control* child) {
    if (switching_) return;
    // A page added later starts hidden unless it is the current one.
    const auto p = pages();
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i]->is_visible() != (static_cast<int>(i) == current_)) {
            switching_ = true;
            p[i]->set_visible(static_cast<int>(i) == current_);
            switching_ = false;
        }
    Container::child_layout_changed(child);
}

float TabContainer::bar_height() const {
    return theme_stylebox("tab_selected").minimum_size().y + font_metrics().line_height(theme_font(), theme_font_size());
}

// Measured with the selected style for each tab, so tabs keep their place when the choice moves. A
// caption 37.4 wide with 20 of margins gives 38 + 20 = 58, and the next tab starts at 60. An index
// without a tab yields an empty rectangle.
Rect2 TabContainer::tab_rect(int index) const {
    const FontMetrics& fm = font_metrics();
    const StyleBox tab = theme_stylebox("tab_selected");
    float x = 0.0f;
    for (int i = 0; i < tab_count(); ++i) {
        const float w = std::ceil(fm.text_width(theme_font(), theme_font_size(), tab_title(i))) + tab.minimum_size().x;
        if (i == index) return {x, 0, w, bar_height()};
        x += w + 2.0f;
    }
    return {};
}

// Hidden pages count too, so there is room for whichever is chosen. With pages needing 120, panel
// margins of 2 and tabs ending at 180, the width is 180.
Vec2 TabContainer::content_minimum_size() const {
    Vec2 m;
    for (Control* p : pages()) {
        const Vec2 s = p->combined_minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    }
    const StyleBox panel = theme_stylebox("panel");
    const Rect2 last = tab_count() > 0 ? tab_rect(tab_count() - 1) : Rect2{};
    return {std::max(m.x + panel.minimum_size().x, last.end().x), m.y + panel.minimum_size().y + bar_height()};
}

void TabContainer::sort_children() {
    const StyleBox panel = theme_stylebox("panel");
    const Rect2 area = panel.content_rect({0, bar_height(), size().x, size().y - bar_height()});
    for (Control* p : layout_children()) fit_child_in_rect(p, area);
}

void TabContainer::draw_control() {
    theme_stylebox("panel").draw(*this, {0, bar_height(), size().x, size().y - bar_height()});
    const FontMetrics& fm = font_metrics();
    const FontId font = theme_font();
    const int fsize = theme_font_size();
    for (int i = 0; i < tab_count(); ++i) {
        const Rect2 r = tab_rect(i);
        const bool sel = i == current_;
        const StyleBox box = theme_stylebox(sel ? "tab_selected" : "tab_unselected");
        box.draw(*this, r);
        // An index beyond the list counts as enabled.
        const bool off = static_cast<std::size_t>(i) < disabled_.size() && disabled_[static_cast<std::size_t>(i)];
        const Color c = off ? theme_color("font_disabled_color") : sel ? theme_color("font_selected_color") : theme_color("font_color");
        draw_string(font, fsize, {r.position.x + box.margin(kSideLeft), r.position.y + box.margin(kSideTop) + fm.ascent(font, fsize)},
                    tab_title(i), c);
    }
}

void TabContainer::gui_input(const InputEvent& ev) {
    auto p = primary_pointer(ev);
    if (!p || p->phase != PointerPhase::Press) return;
    for (int i = 0; i < tab_count(); ++i) {
        if (!tab_rect(i).has_point(p->position)) continue;
        const bool off = static_cast<std::size_t>(i) < disabled_.size() && disabled_[static_cast<std::size_t>(i)];
        if (!off) set_current_tab(i);
        // A press on a disabled tab is consumed too; one in the gap between tabs matches no
        // rectangle and stays unaccepted.
        accept_event();
        return;
    }
}

}  // namespace engine
