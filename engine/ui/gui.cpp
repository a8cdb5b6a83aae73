/*
 * Routes input events for one scene tree to its controls and keeps their hover, focus, popups,
 * tooltips and layout current. Pending layout is settled first; then a pointer event goes to the
 * control that captured that mouse or finger, or else to the one picked under the point, and a key
 * goes to the focused control. Delivery climbs from there through the parent controls, and what is
 * not taken usually falls through to the registered handlers. Controls are kept as references
 * looked up at each use, but open popups are raw pointers, so a control has to report when it
 * exits. A per-frame step advances the clock behind double clicks and tooltips.
 */
#include "engine/ui/gui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/container.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/popup.hpp"
#include "engine/ui/tooltip_panel.hpp"

namespace engine {
namespace {

// One control that can take the pointer, in drawing order (canvas layer, z, tree order), with
// its transform to the screen and the screen rectangle its clipping ancestors leave.
struct PickEntry {
    Control* control;
    std::int64_t layer_z;
    Transform2D screen;
    Rect2 clip;
    bool clipped;
};

// Where a walk stands: the canvas it draws on (layer and its screen transform) and the item above.
struct PickSpace {
    Transform2D canvas;  // the canvas to the screen
    Transform2D screen;  // the parent item's local space to the screen
    std::int32_t layer = 0;
    int z = 0;
    const Rect2* clip = nullptr;
};

// Packs both into one sortable number, with the layer in the upper 32 bits so that it outranks any
// z. The offset lifts z into the unsigned range: z -1 becomes 0x7FFFFFFF and z 0 becomes
// 0x80000000, so negative values sort below without borrowing from the layer.
std::int64_t layer_z(std::int32_t layer, int z) {
    return (static_cast<std::int64_t>(layer) << 32) + (static_cast<std::int64_t>(z) + 0x80000000LL);
}

// The search starts at the parent and takes the nearest layer; a node with none above it counts as
// layer 0.
std::int32_t layer_of(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (auto* l = dynamic_cast<const CanvasLayer*>(p)) return l->layer();
    return 0;
}

// Walks depth first and appends each visible control before its descendants, so `out` is in tree
// order. pick() relies on that to settle equal z values.
void collect(Node* node, const PickSpace& space, std::vector<PickEntry>& out) {
    for (const auto& child : node->children()) {
        auto* item = CanvasItem::from_node(child.get());
        if (!item) {
            // A node that is not a canvas item breaks the chain: what lies below it starts again
            // from the canvas transform, with z 0 and no clip.
            PickSpace below{space.canvas, space.canvas, space.layer, 0, nullptr};
            if (auto* layer = dynamic_cast<CanvasLayer*>(child.get())) {
                if (!layer->is_visible()) continue;
                below = {layer->transform(), layer->transform(), layer->layer(), 0, nullptr};
            }
            collect(child.get(), below, out);
            continue;
        }
        if (!item->is_visible()) continue;
        PickSpace below{space.canvas, space.screen * item->local_transform(), space.layer,
                        item->z_as_relative() ? space.z + item->z_index() : item->z_index(), space.clip};
        // Declared outside the branch because below.clip points at it during the recursive call.
        // Entries copy the rectangle, so they may outlive it.
        Rect2 child_clip;
        if (auto* c = dynamic_cast<Control*>(item)) {
            out.push_back({c, layer_z(space.layer, below.z), below.screen, space.clip ? *space.clip : Rect2{},
                           space.clip != nullptr});
            if (c->clips_contents()) {
                child_clip = below.screen.xform_rect(Rect2({}, c->size()));
                // Clips only ever shrink on the way down: a nested clipping control cannot show
                // more than its clipping ancestors leave.
                if (space.clip) child_clip = space.clip->intersection(child_clip);
                below.clip = &child_clip;
            }
        }
        collect(item, below, out);
    }
}

Vec2 local_vector(const Transform2D& inv, Vec2 v) { return inv.basis_xform(v); }

// Works on a copy, so every control on the way up converts from the same screen event. Positions
// take the full inverse but relative motion only its basis, since an offset must not shift a
// distance: for a control at (100, 50) with scale 2, position (120, 70) becomes (10, 10) and
// motion (4, 0) becomes (2, 0).
InputEvent to_local(const InputEvent& ev, const Control* c) {
    InputEvent local = ev;
    const Transform2D inv = c->screen_transform().affine_inverse();
    std::visit(
        [&](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, MouseButtonEvent> || std::is_same_v<T, TouchEvent>) {
                e.position = inv.xform(e.position);
            } else if constexpr (std::is_same_v<T, MouseMotionEvent> || std::is_same_v<T, DragEvent>) {
                e.position = inv.xform(e.position);
                e.relative = local_vector(inv, e.relative);
            }
        },
        local.data);
    return local;
}

bool is_wheel(const InputEvent& ev) {
    const auto* b = ev.as<MouseButtonEvent>();
    // Counts every button value from WheelUp upwards as a wheel turn, so a button added to the
    // enum after it would be treated as one too.
    return b && b->button >= MouseButton::WheelUp;
}

bool is_pointer(const InputEvent& ev) {
    return ev.as<MouseButtonEvent>() || ev.as<MouseMotionEvent>() || ev.as<TouchEvent>() || ev.as<DragEvent>();
}

// Accepts null, so callers can pass the result of hovered() or focus_owner() unchecked.
bool usable(const Control* c) { return c && c->is_inside_tree() && c->is_visible_in_tree() && c->can_process(); }

bool is_self_or_ancestor(const Node* a, const Node* n) { return a == n || (a && a->is_ancestor_of(n)); }

}  // namespace

Gui::Gui(SceneTree& tree) : tree_(tree) {
    locale_connection_ = translations().locale_changed.connect([this](const std::string&) { locale_changed(); });
}
Gui::~Gui() = default;

Gui& Gui::of(SceneTree& tree) {
    if (Gui* g = tree.server<Gui>()) return *g;
    return tree.add_server(std::make_unique<Gui>(tree));
}

// --- Window ---------------------------------------------------------------------------------

void Gui::set_window_size(Vec2 size) {
    if (size == window_size_) {
        // The same size still settles pending sorts, so a caller finds the layout up to date
        // either way.
        update_layout();
        return;
    }
    window_size_ = size;
    // Top controls follow the window; each carries its own subtree along.
    std::vector<Node*> stack{tree_.root()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (const auto& c : n->children()) {
            if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && !ctl->parent_control()) ctl->refresh_anchor_rect();
            else stack.push_back(c.get());
        }
    }
    // Emitted before the layout pass, so containers that listeners queue for sorting are handled
    // in this same call.
    window_resized.emit(size);
    update_layout();
}

// --- Picking --------------------------------------------------------------------------------

Popup* Gui::modal_popup() const {
    // Searches from the newest popup down. A modal popup that is hidden or cannot process is
    // passed over, so it does not block input to the rest.
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it)
        if ((*it)->is_modal() && usable(*it)) return *it;
    return nullptr;
}

// Searches one root at a time, newest popup first and the tree root last, and returns the first
// hit. Layer and z are therefore compared only within a root: an open popup wins over the tree
// below it whatever their z. With a modal popup open the result is null when neither it nor a
// newer popup is hit.
Control* Gui::pick(Vec2 p, bool /*for_hover*/) const {
    std::vector<Node*> roots;
    if (Popup* modal = modal_popup()) {
        // A modal popup shuts out everything but itself and what opened above it.
        auto it = std::find(popups_.begin(), popups_.end(), modal);
        // Collects from the newest down to and including the modal one: with popups A, M, B and M
        // modal, the roots are B and then M.
        for (auto r = popups_.end(); r != it;) roots.push_back(*--r);
    } else {
        for (auto r = popups_.rbegin(); r != popups_.rend(); ++r) roots.push_back(*r);
        roots.push_back(tree_.root());
    }
    std::vector<PickEntry> entries;
    for (Node* root : roots) {
        entries.clear();
        if (auto* c = dynamic_cast<Control*>(root)) {
            if (!usable(c)) continue;
            const std::int32_t layer = layer_of(c);
            // The walk does not pass through the popup's ancestors, so its layer, transform and z
            // are read from the control itself. Clips of those ancestors are not applied, which
            // lets a menu reach outside the panel it belongs to.
            const PickSpace space{canvas_to_screen(*c), c->screen_transform(), layer, c->absolute_z(), nullptr};
            entries.push_back({c, layer_z(layer, space.z), space.screen, {}, false});
            PickSpace below = space;
            const Rect2 clip = c->screen_rect();
            if (c->clips_contents()) below.clip = &clip;
            collect(c, below, entries);
        } else {
            const Transform2D canvas = canvas_to_screen(*root);
            collect(root, PickSpace{canvas, canvas, 0, 0, nullptr}, entries);
        }
        // The sort has to be stable: entries of equal layer and z keep tree order, and the
        // backward scan below then meets the one drawn last first.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PickEntry& a, const PickEntry& b) { return a.layer_z < b.layer_z; });
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            Control* c = it->control;
            if (c->mouse_filter() == MouseFilter::Ignore || !c->can_process()) continue;
            // The clip is tested in screen space, whereas has_point() below wants the point in the
            // control's own space.
            if (it->clipped && !it->clip.has_point(p)) continue;
            if (c->has_point(it->screen.xform_inv(p))) return c;
        }
    }
    return nullptr;
}

Control* Gui::control_at(Vec2 canvas_point) const { return pick(canvas_point, false); }

// Answers ahead of routing and changes nothing: no capture, focus or popup is touched. It has to
// follow the rules of the route functions when those change.
bool Gui::takes_pointer(const InputEvent& event) const {
    Vec2 at;
    int slot = 0;
    bool press = false;
    if (const auto* b = event.as<MouseButtonEvent>()) {
        at = b->position;
        press = b->pressed;
    } else if (const auto* m = event.as<MouseMotionEvent>()) {
        at = m->position;
    } else if (const auto* t = event.as<TouchEvent>()) {
        at = t->position;
        slot = 1 + t->index;
        press = t->pressed;
    } else if (const auto* d = event.as<DragEvent>()) {
        at = d->position;
        slot = 1 + d->index;
    } else {
        return false;
    }
    // A held pointer belongs to its control even after it has moved off it, so this comes before
    // any picking.
    if (auto it = captures_.find(slot); it != captures_.end() && it->second.valid()) return true;
    if (modal_popup() || (press && !popups_.empty())) return true;
    return pick(at, false) != nullptr;
}

// Each of these three members is assigned only from an object of the type returned, which is what
// makes the unchecked downcasts valid.
Control* Gui::hovered() const { return static_cast<Control*>(static_cast<Node*>(hovered_.get())); }
Control* Gui::focus_owner() const { return static_cast<Control*>(static_cast<Node*>(focus_.get())); }
TooltipPanel* Gui::tooltip() const { return static_cast<TooltipPanel*>(static_cast<Node*>(tooltip_.get())); }

// --- Routing --------------------------------------------------------------------------------

bool Gui::input(const InputEvent& event) {
    handled_ = false;
    // Picking reads control rectangles, so queued sorts must run before the event is routed.
    update_layout();
    bool taken = false;
    if (const auto* b = event.as<MouseButtonEvent>()) taken = route_button(event, *b);
    else if (const auto* m = event.as<MouseMotionEvent>()) taken = route_motion(event, *m);
    else if (const auto* t = event.as<TouchEvent>()) taken = route_touch(event, *t);
    else if (const auto* d = event.as<DragEvent>()) taken = route_drag(event, *d);
    else if (event.as<KeyEvent>() || event.as<TextEvent>()) taken = route_key(event);
    else if (const auto* a = event.as<AppEvent>()) {
        // The new size is applied first, so handlers that get the same event afterwards already
        // see the resized layout.
        if (a->what == AppRequest::Resized) set_window_size(a->size);
        taken = unhandled(event);
    }
    // Cleared again on the way out, so is_input_handled() reports true only while an event is
    // being routed.
    handled_ = false;
    return taken;
}

// Offers the event to the target and then to its parents, and returns true once one accepts it. A
// pointer event also ends at a Stop filter: a button that lets it pass inside a panel that stops
// it reaches both and then counts as taken. Controls that ignore the pointer or cannot process are
// skipped without ending the climb.
bool Gui::deliver(Control* target, const InputEvent& ev, bool bubble) {
    const bool pointer = is_pointer(ev);
    const bool wheel = is_wheel(ev);
    for (Control* c = target; c; c = c->parent_control()) {
        if (c->can_process() && (!pointer || c->mouse_filter() != MouseFilter::Ignore)) {
            c->deliver_gui_input(to_local(ev, c));
            if (handled_) return true;
            // Wheel turns go on to the scroll list under a button.
            if (pointer && !wheel && c->mouse_filter() == MouseFilter::Stop) return true;
        }
        // A popup ends the climb, so events inside a menu do not reach the controls it hangs
        // under.
        if (!bubble || dynamic_cast<Popup*>(c)) break;
    }
    return false;
}

void Gui::add_unhandled_input(const Node* owner, UnhandledHandler handler) {
    handlers_.push_back({owner->object_ref(), std::move(handler)});
}

void Gui::remove_unhandled_input(const Node* owner) {
    const ObjectRef ref = owner->object_ref();
    std::erase_if(handlers_, [&](const Handler& h) { return h.owner == ref; });
}

bool Gui::unhandled(const InputEvent& ev) {
    // Handlers keep only a reference to their owner, so entries of freed owners are cleared out
    // here.
    std::erase_if(handlers_, [](const Handler& h) { return !h.owner.valid(); });
    struct Entry {
        std::uint64_t order;
        ObjectRef owner;
        UnhandledHandler fn;
    };
    // The pass runs over a copy, because a handler may add or remove handlers while it is called
    // and so change handlers_.
    std::vector<Entry> order;
    for (const Handler& h : handlers_) {
        auto* n = static_cast<Node*>(h.owner.get());
        if (n && n->is_inside_tree() && n->can_process()) order.push_back({tree_.tree_order(n), h.owner, h.fn});
    }
    // Deepest first: the reverse of a depth-first walk puts children before their parents and
    // later siblings before earlier ones.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.order > b.order; });
    for (Entry& e : order) {
        auto* n = static_cast<Node*>(e.owner.get());
        // Checked again just before the call, since a handler that ran earlier in this pass may
        // have freed, removed or paused this owner.
        if (!n || !n->is_inside_tree() || !n->can_process()) continue;
        if (auto* item = dynamic_cast<CanvasItem*>(n); item && !item->is_visible_in_tree()) continue;
        if (e.fn(ev)) return true;
    }
    return false;
}

bool Gui::is_cancel(const InputEvent& ev) const {
    if (const auto* a = ev.as<AppEvent>()) return a->what == AppRequest::GoBackRequest;
    // Echoes are left out so that holding the key cancels once instead of closing one screen after
    // another.
    return ev.is_pressed() && !ev.is_echo() && action_map().matches(ev, "ui_cancel");
}

// Closes from the newest popup down and stops at a modal one or one that contains the point. With
// a menu and its submenu open, a press inside the menu closes only the submenu. The result is true
// if anything closed, and the callers then use up the press.
bool Gui::close_popups_outside(Vec2 p) {
    bool closed = false;
    while (!popups_.empty()) {
        Popup* pop = popups_.back();
        if (pop->is_modal() || pop->screen_rect().has_point(p)) break;
        const Control* owner = pop->owner_control();
        pop->hide();
        // Taken off the list here whatever hide() does, so each turn of the loop shortens it; a
        // second removal finds nothing and does no harm.
        popup_closed(pop);
        closed = true;
        // A click on the control that opened the menu only closes it.
        if (owner && owner->screen_rect().has_point(p)) break;
    }
    return closed;
}

// Sends the event to the holder of the slot. A holder that is gone or out of the tree loses the
// capture and the result is false, which lets most callers fall back to the unhandled pass.
bool Gui::route_captured(int slot, const InputEvent& ev) {
    auto* c = static_cast<Control*>(static_cast<Node*>(captures_[slot].get()));
    if (!c || !c->is_inside_tree()) {
        captures_.erase(slot);
        return false;
    }
    // An ancestor may take the gesture over (a scroll list that starts dragging).
    for (Control* a = c->parent_control(); a; a = a->parent_control()) {
        // Asked on every captured event, nearest ancestor first. The first to accept becomes the
        // new holder and gets this same event, after the old holder has been told that its gesture
        // is over.
        if (a->intercept_pointer(c, ev)) {
            c->pointer_cancelled();
            captures_[slot] = a->object_ref();
            c = a;
            break;
        }
    }
    return deliver(c, ev, true);
}

bool Gui::route_button(const InputEvent& event, const MouseButtonEvent& b) {
    pointer_ = b.position;
    // Wheel turns are handled before all else, so they never capture the pointer, move the focus
    // or close a popup.
    if (is_wheel(event)) {
        Control* target = pick(b.position, false);
        return (target && deliver(target, event, true)) || unhandled(event);
    }
    if (b.pressed) {
        if (!tooltip_from_tap_) hide_tooltip();
        // The event is const, so the double click flag is set on a copy, and that copy is what
        // gets delivered.
        InputEvent ev = event;
        auto* eb = ev.as<MouseButtonEvent>();
        if (b.button == MouseButton::Left && !eb->double_click && clock_ - last_press_time_ <= double_click_time &&
            b.position.distance_to(last_press_pos_) <= double_click_distance) {
            eb->double_click = true;
        }
        // After a double click the time is set far back so that a third press starts over: with
        // the default limit, left presses on one spot at 1.0, 1.2 and 1.4 seconds count as single,
        // double, single.
        last_press_time_ = eb->double_click ? -10.0 : clock_;
        last_press_pos_ = b.position;

        // Another button while one is held goes where the first went; a second press of the held
        // button means its release was lost (the window lost focus), so it starts afresh.
        if (auto it = captures_.find(0); it != captures_.end() && it->second.valid() && b.button != capture_button_)
            return route_captured(0, ev);
        captures_.erase(0);
        capture_button_ = b.button;
        if (close_popups_outside(b.position)) return true;
        Control* target = pick(b.position, false);
        if (!target) return unhandled(ev);
        // Stored before the focus moves, because focus callbacks may remove the target.
        // route_captured() looks it up again and copes with its absence.
        captures_[0] = target->object_ref();
        if (target->focus_mode() != FocusMode::None) set_focus(target);
        return route_captured(0, ev) || unhandled(ev);
    }
    // Only the button that made the capture ends it. The release of another button goes to
    // whatever lies under the pointer.
    if (auto it = captures_.find(0); it != captures_.end() && b.button == capture_button_) {
        bool taken = route_captured(0, event);
        // Erased by key and not through `it`, because the control may have dropped the capture
        // while handling the release.
        captures_.erase(0);
        // The pointer may have left the control while it was held.
        set_hovered(pick(b.position, true));
        return taken || unhandled(event);
    }
    Control* target = pick(b.position, false);
    return (target && deliver(target, event, true)) || unhandled(event);
}

bool Gui::route_motion(const InputEvent& event, const MouseMotionEvent& m) {
    // Movement of up to half a unit since the last event counts as resting, so a jittery pointer
    // still gets its tooltip.
    if (m.position.distance_to(pointer_) > 0.5f) rest_time_ = 0.0;
    pointer_ = m.position;
    Control* under = pick(m.position, true);
    auto it = captures_.find(0);
    const bool captured = it != captures_.end() && it->second.valid();
    if (captured) {
        auto* c = static_cast<Control*>(static_cast<Node*>(it->second.get()));
        // While the pointer is held, only its holder can be hovered, so other controls do not
        // react as it passes over them.
        set_hovered(under == c ? c : nullptr);
        // Returned as it is: motion of a held pointer is not offered to the unhandled handlers.
        return route_captured(0, event);
    }
    set_hovered(under);
    return (under && deliver(under, event, true)) || unhandled(event);
}

bool Gui::route_touch(const InputEvent& event, const TouchEvent& t) {
    const int slot = 1 + t.index;
    if (t.pressed) {
        captures_.erase(slot);
        touches_[t.index] = t.position;
        // The second finger sets the starting distance, so the first drag afterwards has something
        // to compare with.
        if (touches_.size() == 2) pinch_distance_ = touches_.begin()->second.distance_to(std::next(touches_.begin())->second);
        if (t.index == 0) pointer_ = t.position;
        // A second finger leaves a tooltip shown by a tap in place; a new first finger hides it.
        if (!tooltip_from_tap_ || t.index == 0) hide_tooltip();
        if (close_popups_outside(t.position)) return true;
        Control* target = pick(t.position, false);
        if (!target) return unhandled(event);
        captures_[slot] = target->object_ref();
        if (target->focus_mode() != FocusMode::None) set_focus(target);
        return route_captured(slot, event) || unhandled(event);
    }
    touches_.erase(t.index);
    // Zero means that there is no distance to compare with, and route_drag() then reports no
    // pinch.
    if (touches_.size() < 2) pinch_distance_ = 0.0f;
    if (auto it = captures_.find(slot); it != captures_.end()) {
        auto* before = static_cast<Control*>(static_cast<Node*>(it->second.get()));
        bool taken = route_captured(slot, event);
        // Compared with the holder from before the release to notice a takeover. If the capture
        // was dropped meanwhile, the lookup gives an empty reference, which does not match either.
        auto* after = static_cast<Control*>(static_cast<Node*>(captures_[slot].get()));
        captures_.erase(slot);
        // A tap (not taken over by a scroll) on a control with a tooltip shows it on touch screens.
        if (touch_tooltips_ && before && before == after) tap_tooltip(before, t.position);
        return taken || unhandled(event);
    }
    Control* target = pick(t.position, false);
    return (target && deliver(target, event, true)) || unhandled(event);
}

bool Gui::route_drag(const InputEvent& event, const DragEvent& d) {
    touches_[d.index] = d.position;
    if (d.index == 0) pointer_ = d.position;
    if (touches_.size() >= 2) {
        const Vec2 a = touches_.begin()->second, b = std::next(touches_.begin())->second;
        const float dist = a.distance_to(b);
        // The factor is relative to the previous drag and not to the start of the pinch: from 100
        // to 120 units apart reports 1.2. With more than two fingers the two lowest indices count,
        // and the drag is still delivered as usual.
        if (pinch_distance_ > 0.0f && dist > 0.0f) pinched.emit(dist / pinch_distance_, (a + b) * 0.5f);
        pinch_distance_ = dist;
    }
    const int slot = 1 + d.index;
    if (auto it = captures_.find(slot); it != captures_.end() && it->second.valid()) return route_captured(slot, event);
    Control* target = pick(d.position, false);
    return (target && deliver(target, event, true)) || unhandled(event);
}

// The focused control and its parents come first, so a text field can keep Tab and the arrows for
// itself. Tab also works with nothing focused, whereas arrows need a usable focus owner to start
// from.
bool Gui::route_key(const InputEvent& event) {
    Control* f = focus_owner();
    if (usable(f) && deliver(f, event, true)) return true;
    if (const auto* k = event.as<KeyEvent>(); k && k->pressed) {
        if (k->keycode == key::kTab && focus_next(k->mods.shift)) return true;
        if (usable(f)) {
            Vec2 dir;
            switch (k->keycode) {
                case key::kLeft: dir = {-1, 0}; break;
                case key::kRight: dir = {1, 0}; break;
                case key::kUp: dir = {0, -1}; break;
                case key::kDown: dir = {0, 1}; break;
                default: break;
            }
            if (dir != Vec2{} && focus_toward(dir)) return true;
        }
    }
    return unhandled(event);
}

// --- Hover and focus ------------------------------------------------------------------------

void Gui::set_hovered(Control* c) {
    Control* old = hovered();
    if (old == c) return;
    // Stored before the callbacks run, so that hovered() already gives the new control when one of
    // them asks.
    hovered_ = c ? c->object_ref() : ObjectRef{};
    if (!tooltip_from_tap_) hide_tooltip();
    rest_time_ = 0.0;
    if (old) {
        old->queue_redraw();
        old->notify_mouse_exited();
    }
    if (c) {
        c->queue_redraw();
        c->notify_mouse_entered();
    }
}

// Checks neither focus mode nor visibility; that is left to the caller. Setting the present owner
// again sends nothing. Otherwise the new owner is stored first, then the old one is told, then the
// new one, and the signal comes last.
void Gui::set_focus(Control* c) {
    Control* old = focus_owner();
    if (old == c) return;
    focus_ = c ? c->object_ref() : ObjectRef{};
    if (old) old->notify_focus(false);
    if (c) c->notify_focus(true);
    focus_changed.emit(c);
}

namespace {
// Lists descendants in tree order, which is the Tab order. A hidden item drops its whole subtree,
// while a control that cannot take focus itself still has its children searched.
void focus_candidates(Node* n, std::vector<Control*>& out) {
    for (const auto& child : n->children()) {
        auto* item = dynamic_cast<CanvasItem*>(child.get());
        if (item && !item->is_visible()) continue;
        if (auto* c = dynamic_cast<Control*>(child.get());
            c && c->focus_mode() == FocusMode::All && c->can_process())
            out.push_back(c);
        focus_candidates(child.get(), out);
    }
}
}  // namespace

bool Gui::focus_next(bool backwards) {
    std::vector<Control*> list;
    Node* scope = modal_popup();
    // focus_candidates() leaves out the node it starts from, so a modal popup that can take focus
    // is added by hand.
    if (scope && static_cast<Control*>(static_cast<Popup*>(scope))->focus_mode() == FocusMode::All)
        list.push_back(static_cast<Popup*>(scope));
    focus_candidates(scope ? scope : tree_.root(), list);
    if (list.empty()) return false;
    Control* f = focus_owner();
    auto it = std::find(list.begin(), list.end(), f);
    std::size_t i;
    // A focus owner outside the list, such as one behind a modal popup, counts as none: the move
    // enters at the first control, or at the last going backwards.
    if (it == list.end()) i = backwards ? list.size() - 1 : 0;
    else {
        const std::size_t at = static_cast<std::size_t>(it - list.begin());
        // The size is added before 1 is taken off so that the unsigned index cannot wrap: from 0
        // of 5 going backwards gives (0 + 5 - 1) % 5 = 4.
        i = backwards ? (at + list.size() - 1) % list.size() : (at + 1) % list.size();
    }
    // A sole candidate that already has the focus is no move, so the key can go on to the
    // unhandled pass.
    if (list[i] == f) return false;
    set_focus(list[i]);
    return true;
}

bool Gui::focus_toward(Vec2 dir) {
    Control* f = focus_owner();
    if (!f) return focus_next(false);
    std::vector<Control*> list;
    Node* scope = modal_popup();
    focus_candidates(scope ? scope : tree_.root(), list);
    const Vec2 from = f->screen_rect().center();
    Control* best = nullptr;
    float best_score = 0.0f;
    for (Control* c : list) {
        if (c == f) continue;
        const Vec2 d = c->screen_rect().center() - from;
        const float along = d.dot(dir);
        // Drops controls behind, level with, or barely ahead of the focus owner's centre.
        if (along <= 0.5f) continue;
        // Straight ahead beats closer but off to the side.
        const float score = along + 2.0f * std::fabs(d.cross(dir));
        // The lowest score wins: a control 100 ahead and 10 aside scores 120 and beats one 60
        // ahead and 40 aside, which scores 140. On a tie the earlier one in tree order stays.
        if (!best || score < best_score) {
            best = c;
            best_score = score;
        }
    }
    if (!best) return false;
    set_focus(best);
    return true;
}

// --- Popups ---------------------------------------------------------------------------------

Control* Gui::overlay() {
    if (auto* o = static_cast<Control*>(static_cast<Node*>(overlay_.get()))) return o;
    // On its own canvas layer: above every screen's layer and out of reach of the world camera.
    auto* canvas = tree_.root()->make_child<CanvasLayer>("GuiOverlayLayer");
    canvas->set_layer(kOverlayLayer);
    auto layer = std::make_unique<Control>("GuiOverlay");
    // The overlay spans the window, so it must ignore the pointer or it would cover everything
    // below; pick() still considers its children.
    layer->set_mouse_filter(MouseFilter::Ignore);
    layer->set_z_index(kOverlayZ);
    layer->set_z_as_relative(false);
    layer->set_process_mode(ProcessMode::Always);
    layer->set_size(window_size_);
    layer->set_anchors_preset(LayoutPreset::FullRect);
    auto* o = canvas->add(std::move(layer));
    overlay_ = o->object_ref();
    return o;
}

void Gui::popup_opened(Popup* p) {
    // Removed first, so a popup that opens again moves to the top and is listed only once.
    std::erase(popups_, p);
    popups_.push_back(p);
}

void Gui::popup_closed(Popup* p) { std::erase(popups_, p); }

// --- Tooltips -------------------------------------------------------------------------------

void Gui::show_tooltip(const std::string& text, Vec2 p) {
    TooltipPanel* tip = tooltip();
    if (!tip) {
        tip = overlay()->make_child<TooltipPanel>();
        tooltip_ = tip->object_ref();
    }
    // Kept so that process_step() can tell when the hovered control's text has changed.
    tooltip_text_ = text;
    tip->set_text(text);
    tip->place_beside(p, window_rect());
    tip->show();
}

void Gui::hide_tooltip() {
    // Cleared even when no tooltip is visible, which hands control back to the hover logic in
    // process_step().
    tooltip_from_tap_ = false;
    if (TooltipPanel* tip = tooltip(); tip && tip->is_visible()) tip->hide();
}

void Gui::tap_tooltip(Control* target, Vec2 p) {
    // The nearest control with a text wins, so an icon without one shows the tooltip of the panel
    // around it. The point is converted afresh for each control.
    for (Control* c = target; c; c = c->parent_control()) {
        const std::string text = c->tooltip_at(c->screen_to_local(p));
        if (text.empty()) continue;
        show_tooltip(c->translate(text), p);
        // Set after showing; from then on process_step() leaves the tooltip alone, although no
        // pointer may be hovering.
        tooltip_from_tap_ = true;
        return;
    }
}

// --- Layout and frame -----------------------------------------------------------------------

void Gui::queue_sort(Control* container) { sort_queue_.push_back(container->object_ref()); }

void Gui::update_layout() {
    // Sorting a parent can resize children that then queue their own sort: a few rounds settle.
    for (int round = 0; round < 16 && !sort_queue_.empty(); ++round) {
        SortQueue queue;
        // Swapped out so that containers queued during this round land in a fresh queue and are
        // not added to the one being read.
        queue.swap(sort_queue_);
        std::vector<std::pair<std::uint64_t, Container*>, SmallAllocator<std::pair<std::uint64_t, Container*>>> order;
        order.reserve(queue.size());
        for (const ObjectRef& r : queue) {
            auto* c = dynamic_cast<Container*>(static_cast<Node*>(r.get()));
            if (c && c->sort_pending() && c->is_inside_tree()) order.emplace_back(tree_.tree_order(c), c);
        }
        // Sorting by tree order puts parents before their children, so a child sorts once its
        // parent has sized it. It also brings repeated entries together, as unique() needs.
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        for (auto& [o, c] : order)
            if (c->sort_pending()) c->run_sort();
    }
}

void Gui::locale_changed() {
    for (const auto& c : tree_.root()->children()) {
        std::vector<Node*> stack{c.get()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // The topmost control passes the change on to its subtree, so the walk does not go
            // below it; otherwise nested controls would be told twice.
            if (auto* ctl = dynamic_cast<Control*>(n); ctl && !ctl->parent_control()) {
                ctl->propagate_translation_changed();
                continue;
            }
            for (const auto& k : n->children()) stack.push_back(k.get());
        }
    }
}

void Gui::process_step(SceneTree& /*tree*/, double /*game_delta*/, double real_delta) {
    // Real time, so double clicks and tooltips keep their pace when game time is slowed or
    // stopped.
    clock_ += real_delta;
    update_layout();
    if (tooltip_from_tap_) return;
    Control* h = hovered();
    if (!usable(h)) {
        hide_tooltip();
        return;
    }
    rest_time_ += real_delta;
    // Asked every frame with the local point, because one control can give different texts for
    // different spots.
    const std::string text = h->tooltip_at(h->screen_to_local(pointer_));
    TooltipPanel* tip = tooltip();
    const bool shown = tip && tip->is_visible();
    if (text.empty()) {
        if (shown) hide_tooltip();
        return;
    }
    const std::string shown_text = h->translate(text);
    // A changed text only hides the old tooltip here. The rest time goes on counting, so the new
    // text usually shows on the next frame without another full delay.
    if (shown && shown_text != tooltip_text_) hide_tooltip();
    else if (!shown && rest_time_ >= tooltip_delay) show_tooltip(shown_text, pointer_);
}

// Clears references directly and not through the setters, so the leaving control gets no hover or
// focus callback; listeners of focus_changed still hear of it.
void Gui::control_exiting(Control* c) {
    if (hovered() == c) hovered_ = {};
    if (focus_owner() == c) {
        focus_ = {};
        focus_changed.emit(nullptr);
    }
    for (auto it = captures_.begin(); it != captures_.end();)
        it = it->second == c->object_ref() ? captures_.erase(it) : std::next(it);
    // Has to run while the object is still a whole Popup: from a base class destructor the cast
    // would give null, and the raw pointer would stay in popups_.
    if (auto* p = dynamic_cast<Popup*>(c)) popup_closed(p);
}

void Gui::control_visibility_changed(Control* c) {
    if (c->is_visible_in_tree()) return;
    // The hidden control may be an ancestor of the hovered or focused one. The setters are used
    // here because the control lives on and has to be told.
    if (Control* h = hovered(); h && is_self_or_ancestor(c, h)) set_hovered(nullptr);
    if (Control* f = focus_owner(); f && is_self_or_ancestor(c, f)) set_focus(nullptr);
    for (auto it = captures_.begin(); it != captures_.end();) {
        auto* held = static_cast<Node*>(it->second.get());
        it = held && is_self_or_ancestor(c, held) ? captures_.erase(it) : std::next(it);
    }
}

}  // namespace engine
