#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

// A key (with the modifiers that must be held) or a mouse button that triggers an action.
struct InputBinding {
    enum class Device : std::uint8_t { Key, Mouse };
    Device device = Device::Key;
    int keycode = 0;
    MouseButton button = MouseButton::None;
    KeyModifiers mods;

    static InputBinding key(int keycode, KeyModifiers mods = {}) { return {Device::Key, keycode, MouseButton::None, mods}; }
    static InputBinding mouse(MouseButton button, KeyModifiers mods = {}) { return {Device::Mouse, 0, button, mods}; }

    // A press matches with exactly the binding's modifiers held (so Shift+1 and 1 are different
    // bindings); a release matches on the key or button alone, since the modifier may have been
    // let go first.
    bool matches(const InputEvent& event) const;
    bool operator==(const InputBinding&) const = default;
};

// Named actions ("ui_accept", "debug") bound to keys and mouse buttons, with their state per
// frame. Feed every input event to feed() and call end_frame() once at the end of each frame.
class ActionMap {
public:
    // The engine's and the game's default actions:
    //   ui_accept Enter, Space; ui_cancel Escape; ui_left/right/up/down the arrow keys;
    //   debug F1, `; save Ctrl+S; choose_1..3 the keys 1..3; select_1..3 Shift+1..3.
    static ActionMap with_defaults();
    void add_defaults();

    void add_action(std::string_view action);
    bool has_action(std::string_view action) const;
    void erase_action(std::string_view action);
    std::vector<std::string> actions() const;

    // bind adds the action when missing and ignores a binding it already has; rebind makes the
    // binding the action's only one.
    void bind(std::string_view action, InputBinding binding);
    void rebind(std::string_view action, InputBinding binding);
    bool unbind(std::string_view action, const InputBinding& binding);
    void clear_bindings(std::string_view action);
    const std::vector<InputBinding>& bindings(std::string_view action) const;

    // Whether an event is one of the action's keys or buttons, pressed or released.
    bool matches(const InputEvent& event, std::string_view action) const;
    bool is_press(const InputEvent& event, std::string_view action, bool allow_echo = false) const;
    bool is_release(const InputEvent& event, std::string_view action) const;

    // Per-frame state
    void feed(const InputEvent& event);
    void end_frame();    // just_pressed and just_released last until here
    void release_all();  // the window lost the focus: nothing stays held
    bool pressed(std::string_view action) const;
    bool just_pressed(std::string_view action) const;
    bool just_released(std::string_view action) const;

private:
    struct Action {
        std::vector<InputBinding> bindings;
        std::set<std::int64_t> held;  // the keys and buttons holding it down
        bool just_pressed = false;
        bool just_released = false;
    };
    const Action* find(std::string_view action) const;

    std::map<std::string, Action, std::less<>> actions_;
    mutable std::set<std::string, std::less<>> reported_;  // unknown names already reported
};

// The game's action map, with the default bindings.
ActionMap& action_map();

}  // namespace engine
