/*
 * Gathers layout changes into one pending sort per container. queue_sort sets the flag and hands
 * the container to the Gui; run_sort clears the flag and calls the derived sort_children, which
 * can place its children through fit_child_in_rect.
 */
#include "engine/ui/container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/gui.hpp"

namespace engine {

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void Container::queue_sort() {
    if (sort_pending_) return;
    sort_pending_ = true;
    if (Gui* g = gui()) g->queue_sort(this);
}

void Container::run_sort() {
    // Cleared first, so that a change made during the sort can queue another one.
    sort_pending_ = false;
    sort_children();
    sort_children_signal.emit();
}

void Container::child_layout_changed(Control* /*child*/) {
    update_minimum_size();
    queue_sort();
}

void Container::on_resized() { queue_sort(); }

void Container::enter_tree() {
    Control::enter_tree();
    // A flag set outside the tree reached no Gui and would make queue_sort return early, so it is
    // dropped before queueing afresh.
    sort_pending_ = false;
    queue_sort();
}

Container::ControlList Container::layout_children() const {
    ControlList out;
    out.reserve(child_count());
    for (const auto& c : children())
        if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->is_visible()) out.push_back(ctl);
    return out;
}

void Container::fit_child_in_rect(Control* child, const Rect2& r) {
    const Vec2 min = child->combined_minimum_size();
    Rect2 placed = r;
    auto axis = [](std::uint8_t flags, float& pos, float& len, float avail_pos, float avail_len, float min_len) {
        if (flags & kSizeFill) {
            pos = avail_pos;
            len = avail_len;
            return;
        }
        len = std::min(min_len, avail_len);
        // An available length of 100 and a minimum of 40 leave 60, so a centred child starts 30
        // in.
        if (flags & kSizeShrinkCenter) pos = avail_pos + std::floor((avail_len - len) * 0.5f);
        else if (flags & kSizeShrinkEnd) pos = avail_pos + avail_len - len;
        else pos = avail_pos;
    };
    axis(child->h_size_flags(), placed.position.x, placed.size.x, r.position.x, r.size.x, min.x);
    axis(child->v_size_flags(), placed.position.y, placed.size.y, r.position.y, r.size.y, min.y);
    // With zero anchors the offsets are plain edges, so a resize of the container leaves the child
    // where it is until the next sort.
    child->anchors_ = {0, 0, 0, 0};
    child->compute_offsets_from_rect(placed.position, placed.size);
    child->apply_rect(placed.position, placed.size);
}

}  // namespace engine
