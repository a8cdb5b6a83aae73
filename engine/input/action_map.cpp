/*
 * Turns key and mouse events into named actions that can be asked about per event or per frame.
 * feed updates the set of keys and buttons holding each action down; pressed, just_pressed and
 * just_released read that state, and end_frame clears the two one-frame flags. matches, is_press
 * and is_release judge a single event by the bindings and leave the held state alone.
 */
#include "engine/input/action_map.hpp"

#include <algorithm>

#include "engine/io/error_report.hpp"

namespace engine {

namespace {

// One number per physical key or button, for the set of what holds an action down.
std::int64_t code_of(const InputEvent& event) {
    if (auto* k = event.as<KeyEvent>()) return k->keycode;
    // Bit 40 keeps a mouse button apart from a key code of the same number. Modifiers are left
    // out, so a release finds its press whatever is held by then.
    if (auto* m = event.as<MouseButtonEvent>()) return (std::int64_t{1} << 40) | static_cast<std::int64_t>(m->button);
    return -1;
}

}  // namespace

bool InputBinding::matches(const InputEvent& event) const {
    if (auto* k = event.as<KeyEvent>()) {
        if (device != Device::Key || k->keycode != keycode) return false;
        // Letting go of 1 therefore matches both choose_1 and select_1, though a press matches
        // only one of them.
        return !k->pressed || k->mods == mods;
    }
    if (auto* m = event.as<MouseButtonEvent>()) {
        if (device != Device::Mouse || m->button != button) return false;
        return !m->pressed || m->mods == mods;
    }
    return false;
}

ActionMap ActionMap::with_defaults() {
    ActionMap map;
    map.add_defaults();
    return map;
}

// Goes through bind, so a second call doubles nothing, but it brings back defaults that were
// removed or rebound.
void ActionMap::add_defaults() {
    bind("ui_accept", InputBinding::key(key::kEnter));
    bind("ui_accept", InputBinding::key(key::kSpace));
    bind("ui_cancel", InputBinding::key(key::kEscape));
    bind("ui_left", InputBinding::key(key::kLeft));
    bind("ui_right", InputBinding::key(key::kRight));
    bind("ui_up", InputBinding::key(key::kUp));
    bind("ui_down", InputBinding::key(key::kDown));
    bind("debug", InputBinding::key(key::kF1));
    bind("debug", InputBinding::key('`'));
    bind("save", InputBinding::key('s', KeyModifiers{.ctrl = true}));
    for (int n = 1; n <= 3; ++n) {
        // '0' + n is the digit's character code: n = 2 binds '2' to choose_2 and, with Shift, to
        // select_2.
        bind("choose_" + std::to_string(n), InputBinding::key('0' + n));
        bind("select_" + std::to_string(n), InputBinding::key('0' + n, KeyModifiers{.shift = true}));
    }
}

void ActionMap::add_action(std::string_view action) { actions_.try_emplace(std::string(action)); }

bool ActionMap::has_action(std::string_view action) const { return actions_.find(action) != actions_.end(); }

void ActionMap::erase_action(std::string_view action) {
    if (auto it = actions_.find(action); it != actions_.end()) actions_.erase(it);
}

std::vector<std::string> ActionMap::actions() const {
    std::vector<std::string> out;
    for (const auto& [name, a] : actions_) out.push_back(name);
    return out;
}

void ActionMap::bind(std::string_view action, InputBinding binding) {
    auto& a = actions_[std::string(action)];
    if (std::find(a.bindings.begin(), a.bindings.end(), binding) == a.bindings.end()) a.bindings.push_back(binding);
}

void ActionMap::rebind(std::string_view action, InputBinding binding) {
    auto& a = actions_[std::string(action)];
    a.bindings.assign(1, binding);
}

bool ActionMap::unbind(std::string_view action, const InputBinding& binding) {
    auto it = actions_.find(action);
    if (it == actions_.end()) return false;
    // The action stays known even when its last binding goes, so later queries do not report its
    // name.
    return std::erase(it->second.bindings, binding) > 0;
}

void ActionMap::clear_bindings(std::string_view action) {
    if (auto it = actions_.find(action); it != actions_.end()) it->second.bindings.clear();
}

const std::vector<InputBinding>& ActionMap::bindings(std::string_view action) const {
    static const std::vector<InputBinding> none;
    const Action* a = find(action);
    return a ? a->bindings : none;
}

const ActionMap::Action* ActionMap::find(std::string_view action) const {
    auto it = actions_.find(action);
    if (it != actions_.end()) return &it->second;
    // A misspelt action would otherwise never fire without a word; say so once.
    if (reported_.find(action) == reported_.end()) {
        reported_.emplace(action);
        report_error("no input action named '" + std::string(action) + "'");
    }
    return nullptr;
}

bool ActionMap::matches(const InputEvent& event, std::string_view action) const {
    const Action* a = find(action);
    if (!a) return false;
    return std::any_of(a->bindings.begin(), a->bindings.end(), [&](const InputBinding& b) { return b.matches(event); });
}

bool ActionMap::is_press(const InputEvent& event, std::string_view action, bool allow_echo) const {
    if (!event.is_pressed() || (event.is_echo() && !allow_echo)) return false;
    return matches(event, action);
}

bool ActionMap::is_release(const InputEvent& event, std::string_view action) const {
    // The type check keeps out events that are neither key nor button, which must not pass as
    // releases merely for not being pressed.
    if (event.is_pressed() || !(event.as<KeyEvent>() || event.as<MouseButtonEvent>())) return false;
    return matches(event, action);
}

void ActionMap::feed(const InputEvent& event) {
    // Releases that happen while the window has no focus may never arrive here, so everything is
    // let go at once.
    if (auto* app = event.as<AppEvent>(); app && app->what == AppRequest::FocusOut) {
        release_all();
        return;
    }
    const std::int64_t code = code_of(event);
    if (code < 0 || event.is_echo()) return;
    const bool down = event.is_pressed();
    for (auto& [name, a] : actions_) {
        if (down) {
            const bool bound = std::any_of(a.bindings.begin(), a.bindings.end(), [&](const InputBinding& b) { return b.matches(event); });
            if (!bound) continue;
            // Only the first key down counts as the press: with Enter held, Space joins held
            // without a second just_pressed, and ui_accept is released only when both are up.
            if (a.held.empty()) a.just_pressed = true;
            a.held.insert(code);
        } else if (a.held.erase(code) > 0 && a.held.empty()) {
            // Released by what held it, whatever the binding is now: a key rebound while held
            // must not leave the action stuck down.
            a.just_released = true;
        }
    }
}

void ActionMap::end_frame() {
    // held stays, so pressed() goes on over frames. A key that goes down and up within one frame
    // leaves both flags set until here, while pressed() is already false.
    for (auto& [name, a] : actions_) a.just_pressed = a.just_released = false;
}

void ActionMap::release_all() {
    for (auto& [name, a] : actions_) {
        // Only actions that were held get the flag, so calling this twice in a row adds no further
        // release.
        if (!a.held.empty()) a.just_released = true;
        a.held.clear();
    }
}

bool ActionMap::pressed(std::string_view action) const {
    const Action* a = find(action);
    return a && !a->held.empty();
}

bool ActionMap::just_pressed(std::string_view action) const {
    const Action* a = find(action);
    return a && a->just_pressed;
}

bool ActionMap::just_released(std::string_view action) const {
    const Action* a = find(action);
    return a && a->just_released;
}

ActionMap& action_map() {
    // The defaults are bound once, on the first call; later callers share the same map with its
    // changes.
    static ActionMap map = ActionMap::with_defaults();
    return map;
}

}  // namespace engine
