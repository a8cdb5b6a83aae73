/*
 * Feeds an ActionMap hand-built input events and checks both ways of asking it about an action.
 * is_press, is_release and matches judge one event by itself, while pressed, just_pressed and
 * just_released answer from the state that feed() builds up. The just_ answers hold until
 * end_frame() closes the frame, so the order of feed, check and end_frame in a test is part of
 * what it proves. The bindings come either from with_defaults() or, in the last test, from an
 * empty map that is edited step by step.
 */
#include <gtest/gtest.h>

#include "engine/input/action_map.hpp"
#include "../io/error_capture.hpp"

using namespace engine;

namespace {

// Echo comes last here although KeyEvent takes it before the modifiers, so the two are swapped on
// the way in. Most calls can then leave it out.
InputEvent key_event(int code, bool pressed, KeyModifiers mods = {}, bool echo = false) {
    return InputEvent{KeyEvent{code, pressed, echo, mods}};
}
// Set field by field, so whatever else the event holds keeps its default.
InputEvent mouse_event(MouseButton b, bool pressed) {
    MouseButtonEvent e;
    e.button = b;
    e.pressed = pressed;
    return InputEvent{e};
}

constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};

}  // namespace

TEST(ActionMap, DefaultBindings) {
    const ActionMap map = ActionMap::with_defaults();
    struct Case {
        int key;
        KeyModifiers mods;
        std::string_view action;
        bool expected;
    };
    // The false rows show that modifiers must match exactly. Shift+2 gives select_2 and not
    // choose_2, a plain 2 does not give select_2, and Ctrl+Enter is no longer ui_accept.
    const Case cases[] = {
        {key::kEscape, {}, "ui_cancel", true},  {key::kEnter, {}, "ui_accept", true}, {key::kSpace, {}, "ui_accept", true},
        {key::kLeft, {}, "ui_left", true},      {key::kRight, {}, "ui_right", true},  {key::kUp, {}, "ui_up", true},
        {key::kDown, {}, "ui_down", true},      {key::kF1, {}, "debug", true},        {'`', {}, "debug", true},
        {'s', kCtrl, "save", true},             {'s', {}, "save", false},             {'1', {}, "choose_1", true},
        {'3', {}, "choose_3", true},            {'2', kShift, "select_2", true},      {'2', kShift, "choose_2", false},
        {'2', {}, "select_2", false},           {key::kEscape, {}, "ui_accept", false}, {key::kEnter, kCtrl, "ui_accept", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.is_press(key_event(c.key, true, c.mods), c.action), c.expected) << c.action << " " << c.key;
    }
    EXPECT_FALSE(map.is_press(key_event(key::kEscape, true, {}, true), "ui_cancel"));  // echo
    // The last argument lets repeats count as presses, for callers that want a held key to keep
    // firing.
    EXPECT_TRUE(map.is_press(key_event(key::kEscape, true, {}, true), "ui_cancel", true));
    EXPECT_TRUE(map.is_release(key_event(key::kEscape, false), "ui_cancel"));
    // Typed text is not a key press: a TextEvent with "1" must not set off choose_1, though the 1
    // key does.
    EXPECT_FALSE(map.is_press(InputEvent{TextEvent{"1"}}, "choose_1"));
}

TEST(ActionMap, FrameStateFollowsEvents) {
    ActionMap map = ActionMap::with_defaults();
    map.feed(key_event(key::kEnter, true));
    EXPECT_TRUE(map.pressed("ui_accept"));
    EXPECT_TRUE(map.just_pressed("ui_accept"));
    // Ends the frame in which Enter went down. From here on just_pressed can only come from a new
    // press, which the echo below must not count as.
    map.end_frame();
    map.feed(key_event(key::kEnter, true, {}, true));  // echo: no new press
    EXPECT_TRUE(map.pressed("ui_accept"));
    EXPECT_FALSE(map.just_pressed("ui_accept"));

    // A second key of the same action: the action stays down until both are up.
    map.feed(key_event(key::kSpace, true));
    // Enter still holds the action down, so Space adds a second holder but no new press.
    EXPECT_FALSE(map.just_pressed("ui_accept"));
    map.feed(key_event(key::kEnter, false));
    EXPECT_TRUE(map.pressed("ui_accept"));
    EXPECT_FALSE(map.just_released("ui_accept"));
    map.feed(key_event(key::kSpace, false));
    EXPECT_FALSE(map.pressed("ui_accept"));
    EXPECT_TRUE(map.just_released("ui_accept"));
    map.end_frame();
    EXPECT_FALSE(map.just_released("ui_accept"));

    // Press and release within one frame: both seen, not held.
    map.feed(key_event(key::kEscape, true));
    map.feed(key_event(key::kEscape, false));
    EXPECT_TRUE(map.just_pressed("ui_cancel"));
    EXPECT_TRUE(map.just_released("ui_cancel"));
    EXPECT_FALSE(map.pressed("ui_cancel"));
}

TEST(ActionMap, ReleasesNeverLeaveAnActionStuck) {
    ActionMap map = ActionMap::with_defaults();
    // Ctrl let go before S: the release carries no modifier.
    map.feed(key_event('s', true, kCtrl));
    // Without a held action the release checks below would pass for nothing, hence ASSERT.
    ASSERT_TRUE(map.pressed("save"));
    // A release is matched by its key alone. If it needed Ctrl as well, letting go of Ctrl first
    // would leave "save" down for good.
    EXPECT_TRUE(map.is_release(key_event('s', false), "save"));
    map.feed(key_event('s', false));
    EXPECT_FALSE(map.pressed("save"));

    // Rebound while held: the old key still releases it, and only the new key presses it.
    map.feed(key_event(key::kF1, true));
    // rebind replaces the whole list: the default '`' binding of "debug" goes too, and F12 is the
    // one binding left at the end of this block.
    map.rebind("debug", InputBinding::key(key::f(12)));
    // F1 is no longer bound at this point, so the map has to remember which input pressed the
    // action instead of looking it up in the current bindings.
    map.feed(key_event(key::kF1, false));
    EXPECT_FALSE(map.pressed("debug"));
    EXPECT_FALSE(map.is_press(key_event(key::kF1, true), "debug"));
    EXPECT_TRUE(map.is_press(key_event(key::f(12), true), "debug"));
    EXPECT_EQ(map.bindings("debug"), (std::vector<InputBinding>{InputBinding::key(key::f(12))}));

    // Losing the focus lets go of everything.
    map.feed(key_event(key::kLeft, true));
    map.feed(mouse_event(MouseButton::Left, true));
    // Puts the press into an earlier frame, so that the left key is simply held when the focus
    // goes and just_released can only stem from the focus event.
    map.end_frame();
    AppEvent focus_out;
    focus_out.what = AppRequest::FocusOut;
    map.feed(InputEvent{focus_out});
    EXPECT_FALSE(map.pressed("ui_left"));
    EXPECT_TRUE(map.just_released("ui_left"));
}

TEST(ActionMap, EditingActionsAndMouseBindings) {
    ErrorCapture capture;
    // Starts without the defaults, so "click" is the one action and actions() must be empty once
    // it is erased.
    ActionMap map;
    map.bind("click", InputBinding::mouse(MouseButton::Left));
    map.bind("click", InputBinding::mouse(MouseButton::Left));  // no duplicates
    EXPECT_EQ(map.bindings("click").size(), 1u);
    map.feed(mouse_event(MouseButton::Left, true));
    EXPECT_TRUE(map.just_pressed("click"));
    EXPECT_FALSE(map.matches(mouse_event(MouseButton::Right, true), "click"));

    // The result tells whether a binding was removed: true the first time, false when there is
    // nothing left to remove.
    EXPECT_TRUE(map.unbind("click", InputBinding::mouse(MouseButton::Left)));
    EXPECT_FALSE(map.unbind("click", InputBinding::mouse(MouseButton::Left)));
    EXPECT_FALSE(map.matches(mouse_event(MouseButton::Left, true), "click"));
    map.bind("click", InputBinding::key('c'));
    // Clearing takes the bindings but keeps the action. Its name stays known, so asking about it
    // reports no error.
    map.clear_bindings("click");
    EXPECT_TRUE(map.bindings("click").empty());
    EXPECT_TRUE(map.has_action("click"));
    EXPECT_TRUE(capture.errors.empty());

    map.erase_action("click");
    EXPECT_FALSE(map.has_action("click"));
    // Both questions below name an action that no longer exists. They answer false and share a
    // single report, so a check made every frame does not flood the log.
    EXPECT_FALSE(map.pressed("click"));
    EXPECT_FALSE(map.just_pressed("click"));
    ASSERT_EQ(capture.errors.size(), 1u);  // an unknown name is reported once
    EXPECT_EQ(capture.errors[0], "no input action named 'click'");
    EXPECT_TRUE(map.actions().empty());
}
