/*
 * Each query tests which alternative the event's variant holds, so callers can ask about a press
 * or a position without switching on the type themselves.
 */
#include "engine/input/input_event.hpp"

namespace engine {

bool InputEvent::has_position() const {
    return as<MouseButtonEvent>() || as<MouseMotionEvent>() || as<TouchEvent>() || as<DragEvent>();
}

Vec2 InputEvent::position() const {
    if (auto* e = as<MouseButtonEvent>()) return e->position;
    if (auto* e = as<MouseMotionEvent>()) return e->position;
    if (auto* e = as<TouchEvent>()) return e->position;
    if (auto* e = as<DragEvent>()) return e->position;
    // Key, text and app events end here, so has_position() is what tells this default from a real
    // position.
    return {};
}

bool InputEvent::is_pressed() const {
    if (auto* e = as<MouseButtonEvent>()) return e->pressed;
    if (auto* e = as<TouchEvent>()) return e->pressed;
    if (auto* e = as<KeyEvent>()) return e->pressed;
    return false;
}

bool InputEvent::is_echo() const {
    auto* e = as<KeyEvent>();
    return e && e->echo;
}

}  // namespace engine
