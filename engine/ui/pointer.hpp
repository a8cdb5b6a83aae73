#pragma once
#include <optional>

#include "engine/input/input_event.hpp"

namespace engine {

// The primary pointer is the left mouse button or the first finger; widgets treat both alike.
enum class PointerPhase : std::uint8_t { Press, Release, Move };

struct PointerInfo {
    PointerPhase phase;
    Vec2 position;
    Vec2 relative;       // for moves
    bool held = false;   // for moves: the primary button or finger is down
    bool double_click = false;
    bool touch = false;
};

// The primary-pointer view of an event, or nothing for other events (wheel, right button, a
// second finger, keys).
inline std::optional<PointerInfo> primary_pointer(const InputEvent& ev) {
    if (const auto* b = ev.as<MouseButtonEvent>()) {
        if (b->button != MouseButton::Left) return std::nullopt;
        return PointerInfo{b->pressed ? PointerPhase::Press : PointerPhase::Release, b->position, {}, b->pressed,
                           b->double_click, false};
    }
    if (const auto* m = ev.as<MouseMotionEvent>())
        return PointerInfo{PointerPhase::Move, m->position, m->relative, (m->button_mask & 1u) != 0, false, false};
    if (const auto* t = ev.as<TouchEvent>()) {
        if (t->index != 0) return std::nullopt;
        return PointerInfo{t->pressed ? PointerPhase::Press : PointerPhase::Release, t->position, {}, t->pressed,
                           t->double_tap, true};
    }
    if (const auto* d = ev.as<DragEvent>()) {
        if (d->index != 0) return std::nullopt;
        return PointerInfo{PointerPhase::Move, d->position, d->relative, true, false, true};
    }
    return std::nullopt;
}

// Enter or Space pressed (not a repeat): the keyboard's "activate".
inline bool is_activate_key(const InputEvent& ev) {
    const auto* k = ev.as<KeyEvent>();
    return k && k->pressed && !k->echo && (k->keycode == key::kEnter || k->keycode == key::kSpace);
}

}  // namespace engine
