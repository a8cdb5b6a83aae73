/*
 * Scrolls a list by finger and lets it glide after the release. Events arrive twice, first through
 * intercept_pointer() and then perhaps through gui_input(), and both lead to touch_input(), with
 * the last intercepted event remembered so that one event is applied once. Drags set speed and
 * move the content directly; the release calls move(), which starts the glide that process()
 * carries on in fixed steps. process() also finishes the position restore begun by
 * record_and_restore_position().
 */
#include "game/ui/touch_scroll_container.hpp"

#include <cmath>

#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/resize_button.hpp"

namespace game {

namespace {

// The same event in the same place: what interception saw and what delivery brings.
bool same_event(const engine::InputEvent& a, const engine::InputEvent& b) {
    // Equal variant indexes mean both hold the same event type, so b's pointer below is not null
    // when a's is set.
    if (a.data.index() != b.data.index()) return false;
    if (const auto* ta = a.as<engine::TouchEvent>()) {
        const auto* tb = b.as<engine::TouchEvent>();
        // The small tolerance absorbs rounding from the trip to local coordinates and back.
        return ta->index == tb->index && ta->pressed == tb->pressed && ta->position.distance_to(tb->position) < 0.01f;
    }
    if (const auto* da = a.as<engine::DragEvent>()) {
        const auto* db = b.as<engine::DragEvent>();
        return da->index == db->index && da->position.distance_to(db->position) < 0.01f;
    }
    return false;
}

}  // namespace

TouchScrollContainer::TouchScrollContainer(std::string name) : engine::ScrollContainer(std::move(name)) {
    // Finger drags are this list's own; the toolkit's drag would scroll a second time.
    set_drag_to_scroll(false);
    engine::ScrollContainer::scrolled.connect(this, [this](engine::Vec2) {
        // A scroll during a drag that this class did not make itself is taken as the bar's;
        // own_scroll_ marks its own ones. The flag later reverses the glide.
        if (new_drag && !own_scroll_) scroll_with_bar = true;
    });
    content_resized.connect(this, [this] { content_changed(); });
}

void TouchScrollContainer::enter_tree() {
    engine::ScrollContainer::enter_tree();
    if (on_mobile()) {
        // Only automatic bars are hidden on mobile; a mode set to anything else is kept.
        if (horizontal_mode() == ScrollMode::Auto) set_horizontal_mode(ScrollMode::NeverShow);
        if (vertical_mode() == ScrollMode::Auto) set_vertical_mode(ScrollMode::NeverShow);
    }
    if (engine::Control* c = content()) c->add_to_group(std::string(Global::BIGGER_GROUP));
    content_changed();
}

void TouchScrollContainer::content_changed() {
    const engine::Vec2 m = scroll_max();
    // Touch scrolling matters only when the content exceeds the page on some axis.
    handle_touch = m.x > 0.0f || m.y > 0.0f;
    touch_rect = {{}, size()};
}

bool TouchScrollContainer::touch_input(const engine::InputEvent& ev) {
    if (!drag_move || !is_visible_in_tree() || !(handle_touch || block_under)) return false;
    if (const auto* t = ev.as<engine::TouchEvent>()) {
        if (t->pressed) {
            event_count = 0;
            start_inside = engine::Rect2({}, size()).has_point(screen_to_local(t->position));
            // Presses and releases return false even when noted here, so the items under the
            // finger still get their taps.
            return false;
        }
        if (!start_inside) return false;
        new_drag = false;
        move(scroll_with_bar);
        scroll_with_bar = false;
        return false;
    }
    if (const auto* d = ev.as<engine::DragEvent>()) {
        if (!start_inside) return false;
        ++event_count;
        new_drag = true;
        gliding_ = false;
        // The last drag step is the glide's starting speed, in pixels per event rather than per
        // second.
        speed = d->relative;
        own_scroll_ = true;
        // Subtracting makes the content follow the finger: dragging up by 10 scrolls down by 10.
        scroll_to(scroll() - d->relative);
        own_scroll_ = false;
        return block_under;
    }
    return false;
}

bool TouchScrollContainer::intercept_pointer(engine::Control* target, const engine::InputEvent& ev) {
    if (!ev.as<engine::TouchEvent>() && !ev.as<engine::DragEvent>())
        return engine::ScrollContainer::intercept_pointer(target, ev);
    intercepted_ = true;
    intercepted_event_ = ev;
    return touch_input(ev);
}

void TouchScrollContainer::gui_input(const engine::InputEvent& ev) {
    if (!ev.as<engine::TouchEvent>() && !ev.as<engine::DragEvent>()) {
        engine::ScrollContainer::gui_input(ev);
        return;
    }
    // Back to canvas coordinates, as interception sees events.
    engine::InputEvent canvas = ev;
    // The event is in local coordinates here, while touch_input() and the remembered event use
    // canvas ones; without this the comparison would fail and drags would count twice.
    if (auto* t = canvas.as<engine::TouchEvent>()) t->position = to_screen(t->position);
    if (auto* d = canvas.as<engine::DragEvent>()) d->position = to_screen(d->position);
    const bool seen = intercepted_ && same_event(canvas, intercepted_event_);
    intercepted_ = false;
    // Already applied by interception, so it is only marked as accepted when drags are to be kept
    // from what lies below.
    if (seen) {
        if (ev.as<engine::DragEvent>() && block_under && start_inside) accept_event();
        return;
    }
    if (touch_input(canvas)) accept_event();
}

void TouchScrollContainer::move(bool bar) {
    if (new_drag) {
        gliding_ = false;
        return;
    }
    if (std::fabs(speed.x) < STOP_SPEED && std::fabs(speed.y) < STOP_SPEED) {
        speed = {};
        gliding_ = false;
        return;
    }
    gliding_ = true;
    glide_direction_ = bar ? -1.0f : 1.0f;
    glide_clock_ = 0.0;
    set_process(true);
}

float TouchScrollContainer::extent(int axis) const {
    const engine::Vec2 m = scroll_max(), p = page();
    return axis == 0 ? m.x + p.x : m.y + p.y;
}

// Length of the bar's grabber: a page of 200 over content of 800 gives 200 * 200 / 800 = 50. Empty
// content gives 0 instead of a division by zero.
float TouchScrollContainer::grabber(int axis) const {
    const float length = axis == 0 ? page().x : page().y;
    const float max = extent(axis);
    return max > 0.0f ? length * length / max : 0.0f;
}

// Stores the grabber's far end as a share of the content. At scroll 300 with page 200 and content
// 800 that is (300 + 50) / 800 = 0.4375; if the content grows to 1600 the restore gives 0.4375 *
// 1600 - 25 = 675. An axis that could not scroll before is left alone.
void TouchScrollContainer::record_and_restore_position(const std::function<void()>& action) {
    const engine::Vec2 m = scroll_max();
    for (int axis = 0; axis < 2; ++axis) {
        restore_axis_[axis] = (axis == 0 ? m.x : m.y) != 0.0f;
        if (!restore_axis_[axis]) continue;
        const float s = axis == 0 ? scroll().x : scroll().y;
        (axis == 0 ? relative_.x : relative_.y) = (s + grabber(axis)) / extent(axis);
    }
    if (action) action();
    restore_pending_ = true;
    restore_frames_ = 1;
    set_process(true);
}

void TouchScrollContainer::process(double delta) {
    engine::ScrollContainer::process(delta);
    if (restore_pending_) {
        // With the counter at 1, the first call only counts down and the second restores.
        if (restore_frames_-- <= 0) {
            restore_pending_ = false;
            engine::Vec2 s = scroll();
            if (restore_axis_[0]) s.x = relative_.x * extent(0) - grabber(0);
            if (restore_axis_[1]) s.y = relative_.y * extent(1) - grabber(1);
            scroll_to(s);
        }
    }
    if (gliding_) {
        glide_clock_ += delta;
        // Fixed steps make the glide independent of the frame rate: a frame of 0.05 s runs two
        // steps and carries 0.01 s over. From speed 10 the first step moves 5 pixels and leaves
        // 9.5; after 24 steps, about half a second, it falls below STOP_SPEED.
        while (gliding_ && glide_clock_ >= GLIDE_STEP) {
            glide_clock_ -= GLIDE_STEP;
            if (new_drag) {
                gliding_ = false;
                break;
            }
            own_scroll_ = true;
            scroll_to(scroll() - speed * 0.5f * glide_direction_);
            own_scroll_ = false;
            speed = speed * GLIDE_DECAY;
            if (std::fabs(speed.x) < STOP_SPEED && std::fabs(speed.y) < STOP_SPEED) {
                speed = {};
                gliding_ = false;
            }
        }
    }
    if (gliding_ || restore_pending_) set_process(true);
}

}  // namespace game
