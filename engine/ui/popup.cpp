/*
 * Opens, places and closes a popup while keeping the Gui's list of open popups in step with its
 * visibility. The popup functions set size and position, then show the control; the resulting
 * visibility change reaches on_notification(), which reports to the Gui. registered_ records
 * whether the popup has been reported.
 */
#include "engine/ui/popup.hpp"

#include <algorithm>

#include "engine/ui/gui.hpp"

namespace engine {

Popup::Popup(std::string name) : Control(std::move(name)) {
    set_process_mode(ProcessMode::Always);
    set_visible(false);
}

void Popup::popup() {
    // Emitted before the size is measured, so listeners can still change the content.
    about_to_show.emit();
    set_size(combined_minimum_size().x > size().x || combined_minimum_size().y > size().y ? combined_minimum_size() : size());
    if (is_visible()) {
        // Already open: it moves to the top of the open list again.
        if (Gui* g = gui()) g->popup_opened(this);
        registered_ = true;
        return;
    }
    show();
}

void Popup::popup_at(Vec2 p, Vec2 gap) {
    const Vec2 s = combined_minimum_size();
    const Rect2 win = gui() ? gui()->window_rect() : Rect2({}, {Gui::kDesignWidth, Gui::kDesignHeight});
    const Vec2 c = win.center();
    Vec2 at{p.x > c.x ? p.x - s.x - gap.x : p.x + gap.x, p.y > c.y ? p.y - s.y - gap.y : p.y + gap.y};
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires; a popup wider than the window starts at its left edge.
    at.x = std::clamp(at.x, win.position.x, std::max(win.position.x, win.end().x - s.x));
    at.y = std::clamp(at.y, win.position.y, std::max(win.position.y, win.end().y - s.y));
    set_size(s);
    set_global_position(at);
    popup();
}

void Popup::popup_centered(Vec2 size) {
    const Vec2 min = combined_minimum_size();
    const Vec2 s{std::max(size.x, min.x), std::max(size.y, min.y)};
    const Rect2 win = gui() ? gui()->window_rect() : Rect2({}, {Gui::kDesignWidth, Gui::kDesignHeight});
    set_size(s);
    set_global_position(win.center() - s * 0.5f);
    popup();
}

void Popup::enter_tree() {
    Control::enter_tree();
    Gui& g = Gui::of(*tree());
    g.add_unhandled_input(this, [this](const InputEvent& ev) { return on_unhandled(ev); });
    // A popup already visible on entering the tree is registered here.
    if (is_visible_in_tree()) {
        g.popup_opened(this);
        registered_ = true;
    }
}

void Popup::exit_tree() {
    if (Gui* g = gui()) g->remove_unhandled_input(this);
    registered_ = false;
    Control::exit_tree();
}

void Popup::on_notification(int what) {
    Control::on_notification(what);
    if (what != kNotificationVisibilityChanged || !is_inside_tree()) return;
    Gui& g = Gui::of(*tree());
    // An ancestor being shown or hidden counts too. Testing registered_ makes repeated
    // notifications harmless.
    if (is_visible_in_tree() && !registered_) {
        registered_ = true;
        g.popup_opened(this);
    } else if (!is_visible_in_tree() && registered_) {
        registered_ = false;
        g.popup_closed(this);
        popup_hidden.emit();
    }
}

bool Popup::on_unhandled(const InputEvent& ev) {
    if (!close_on_cancel_ || !is_visible_in_tree()) return false;
    Gui* g = gui();
    if (!g || !g->is_cancel(ev)) return false;
    // Listeners hear cancelled before the popup_hidden that hide() leads to.
    cancelled.emit();
    hide();
    return true;
}

}  // namespace engine
