#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/math/vec2.hpp"

namespace engine {

enum class MouseButton : std::uint8_t { None = 0, Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5, WheelLeft = 6, WheelRight = 7 };

// Modifier keys held during an event.
struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false, meta = false;
    bool operator==(const KeyModifiers&) const = default;
};

// Key codes: printable keys use their lower-case ASCII code; the rest are named here.
namespace key {
inline constexpr int kEscape = 0x1000001, kTab = 0x1000002, kBackspace = 0x1000003, kEnter = 0x1000004,
                     kDelete = 0x1000005, kHome = 0x1000006, kEnd = 0x1000007, kLeft = 0x1000008,
                     kUp = 0x1000009, kRight = 0x100000A, kDown = 0x100000B, kPageUp = 0x100000C,
                     kPageDown = 0x100000D, kShift = 0x100000E, kCtrl = 0x100000F, kAlt = 0x1000010,
                     kSpace = ' ', kF1 = 0x1000020;  // kF1 + n - 1 is Fn
inline constexpr int f(int n) { return kF1 + n - 1; }
}  // namespace key

// Positions are in design (viewport) coordinates.
struct MouseButtonEvent {
    Vec2 position;
    MouseButton button = MouseButton::Left;
    bool pressed = true;
    bool double_click = false;
    KeyModifiers mods;
    float factor = 1.0f;  // wheel amount
};
struct MouseMotionEvent {
    Vec2 position;
    Vec2 relative;
    std::uint32_t button_mask = 0;  // bit (button - 1) per held button
    KeyModifiers mods;
};
struct TouchEvent {
    int index = 0;
    Vec2 position;
    bool pressed = true;
    bool double_tap = false;
};
struct DragEvent {  // a touch moving
    int index = 0;
    Vec2 position;
    Vec2 relative;
};
struct KeyEvent {
    int keycode = 0;
    bool pressed = true;
    bool echo = false;
    KeyModifiers mods;
};
struct TextEvent {
    std::string text;  // UTF-8, from the platform's text input
};
// The window and OS requests that reach the game as events.
enum class AppRequest : std::uint8_t { CloseRequest, GoBackRequest, FocusIn, FocusOut, Background, Foreground, Resized };
struct AppEvent {
    AppRequest what = AppRequest::CloseRequest;
    Vec2 size;  // for Resized: the new window size
};

struct InputEvent {
    std::variant<MouseButtonEvent, MouseMotionEvent, TouchEvent, DragEvent, KeyEvent, TextEvent, AppEvent> data;

    template <class T>
    const T* as() const { return std::get_if<T>(&data); }
    template <class T>
    T* as() { return std::get_if<T>(&data); }
    // The pointer position for mouse and touch events.
    bool has_position() const;
    Vec2 position() const;
    bool is_pressed() const;
    bool is_echo() const;
};

}  // namespace engine
