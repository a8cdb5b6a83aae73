/*
 * Tracks which clickables lie under the pointer and routes pointer events to them. Clickables
 * enter known_ when they join the tree; each event with a position tests them all and brings
 * current_ up to date. Pressed clickables then hear the event first, wherever the pointer is, and
 * button events go on to the hovered ones. Both lists hold weak handles, so they own nothing and a
 * freed node reads as null.
 */
#include "game/core/clickables.hpp"

#include <algorithm>

#include "game/core/clickable.hpp"

namespace game {
namespace {

int priority_of(const engine::Weak<Clickable>& c) {
    const Clickable* node = c.get();
    return node ? node->sort_priority : -1;
}

bool same(const engine::Weak<Clickable>& w, const Clickable* node) { return w.get() == node; }

}  // namespace

void Clickables::sort() {
    // A stable sort keeps equal priorities in order of arrival, so the one hovered last ends up on
    // top.
    std::stable_sort(current_.begin(), current_.end(),
                     [](const auto& a, const auto& b) { return priority_of(a) < priority_of(b); });
}

void Clickables::append(Clickable* node) {
    if (!node || hovered(node)) return;
    current_.emplace_back(node);
    sort();
}

void Clickables::erase(const Clickable* node) {
    std::erase_if(current_, [&](const auto& w) { return same(w, node); });
}

Clickable* Clickables::back() {
    while (!current_.empty()) {
        Clickable* top = current_.back().get();
        // A node can be alive but out of the tree; it is dropped here so that it cannot block the
        // ones below.
        if (top && top->is_inside_tree()) return top;
        current_.pop_back();
    }
    return nullptr;
}

bool Clickables::hovered(const Clickable* node) const {
    return std::any_of(current_.begin(), current_.end(), [&](const auto& w) { return same(w, node); });
}

void Clickables::add_known(Clickable* node) {
    if (std::none_of(known_.begin(), known_.end(), [&](const auto& w) { return same(w, node); }))
        known_.emplace_back(node);
}

void Clickables::remove_known(const Clickable* node) {
    std::erase_if(known_, [&](const auto& w) { return !w.get() || same(w, node); });
    // Leaving the hover list too keeps a removed node from remaining the topmost.
    erase(node);
}

void Clickables::update_hover(engine::Vec2 world) {
    // Freed entries go first, since the loop below uses each handle without a null check. The loop
    // changes only current_, so iterating known_ stays valid.
    std::erase_if(known_, [](const auto& w) { return !w.get(); });
    for (const auto& w : known_) {
        Clickable* c = w.get();
        const bool inside = c->contains_point(world);
        if (inside && !hovered(c)) append(c);
        else if (!inside && hovered(c)) erase(c);
    }
}

void Clickables::input(const engine::InputEvent& event) {
    if (!event.has_position()) return;
    const engine::Vec2 world = view_to_world ? view_to_world(event.position()) : event.position();
    update_hover(world);
    // Handlers may free clickables or change the lists: work on handles taken now.
    std::vector<engine::Weak<Clickable>> pressed;
    for (const auto& w : known_)
        if (w.get() && w.get()->is_pressed()) pressed.push_back(w);
    // Runs before the button handling, so a press that begins with this event is not also reported
    // as a drag.
    for (const auto& w : pressed)
        if (Clickable* c = w.get()) c->pointer_anywhere(event, world, hovered(c));
    const auto* button = event.as<engine::MouseButtonEvent>();
    if (!button) return;
    // Every hovered clickable is offered the button, and each compares itself with back(). The
    // copy runs from lowest to topmost, so the lower ones have already declined when the top one's
    // handler runs; if it removes itself, the press does not fall through to the next.
    const std::vector<engine::Weak<Clickable>> under = current_;
    for (const auto& w : under)
        if (Clickable* c = w.get(); c && c->is_inside_tree()) c->pointer_on_object(*button);
}

}  // namespace game
