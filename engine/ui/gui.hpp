#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/memory/small_blocks.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/rect2.hpp"

namespace engine {

class Control;
class Popup;
class TooltipPanel;

// The UI side of one scene tree: lays out, routes input and keeps focus, hover, popups and
// tooltips. Input goes first to the GUI: the topmost control under the pointer (popups above
// everything, a modal popup shutting out what lies outside it) or the focused control for keys,
// each control passing it to its parent when its mouse filter says so. What no control took goes
// to the unhandled pass, which reaches the deepest nodes first. Controls and handlers only get
// input while they can process, so a paused battle ignores the pointer and its popups do not.
class Gui : public FrameServer {
public:
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 576.0f;
    static constexpr int kOverlayZ = 4000;       // z of the control that holds menus and tooltips
    static constexpr int kOverlayLayer = 1000;   // its canvas layer, above every screen's

    explicit Gui(SceneTree& tree);
    ~Gui() override;
    // The tree's Gui, created on first use.
    static Gui& of(SceneTree& tree);
    static Gui* find(const SceneTree* tree) { return tree ? tree->server<Gui>() : nullptr; }

    SceneTree& tree() const { return tree_; }

    // --- Window ---------------------------------------------------------------------------
    void set_window_size(Vec2 size);
    Vec2 window_size() const { return window_size_; }
    Rect2 window_rect() const { return {{}, window_size_}; }
    Signal<Vec2> window_resized;

    // --- Input ----------------------------------------------------------------------------
    // Routes one event (design coordinates, the screen). Controls under a canvas layer see it
    // through the layer's transform, controls in the world through the current camera's view.
    // True when something took it.
    bool input(const InputEvent& event);
    // The event being routed is taken.
    void accept_event() { handled_ = true; }
    bool is_input_handled() const { return handled_; }
    // A handler of the unhandled pass, bound to `owner` (dropped when the owner is freed; asked
    // only while the owner can process). Return true to take the event.
    using UnhandledHandler = std::function<bool(const InputEvent&)>;
    void add_unhandled_input(const Node* owner, UnhandledHandler handler);
    void remove_unhandled_input(const Node* owner);
    // The input map's "ui_cancel" action, or the OS back request.
    bool is_cancel(const InputEvent& event) const;

    Vec2 pointer_position() const { return pointer_; }
    Control* hovered() const;
    Control* control_at(Vec2 canvas_point) const;  // topmost control that takes the pointer there
    // The pointer event would go to a control: one lies under it, one holds the pointer since its
    // press, a modal popup shuts out the rest, or the press closes an open popup. What it would
    // not take is the world's. False for events that are not the pointer's.
    bool takes_pointer(const InputEvent& event) const;
    // Seconds and distance within which a second press counts as a double click.
    double double_click_time = 0.4;
    float double_click_distance = 6.0f;
    // Two fingers moving: scale factor since the last report and the midpoint.
    Signal<float, Vec2> pinched;

    // --- Focus ----------------------------------------------------------------------------
    Control* focus_owner() const;
    void set_focus(Control* control);  // nullptr clears
    // Keyboard and controller moves; true when the focus moved.
    bool focus_next(bool backwards = false);
    bool focus_toward(Vec2 direction);
    Signal<Control*> focus_changed;

    // --- Popups ---------------------------------------------------------------------------
    // The control above everything (on canvas layer kOverlayLayer), created on first use.
    Control* overlay();
    const std::vector<Popup*>& open_popups() const { return popups_; }
    void popup_opened(Popup* popup);
    void popup_closed(Popup* popup);

    // --- Tooltips -------------------------------------------------------------------------
    double tooltip_delay = 0.5;  // seconds of real time the pointer rests before a tooltip shows
    // Touch screens: a tap on a control with a tooltip shows it; the next tap hides it.
    void set_touch_tooltips(bool on) { touch_tooltips_ = on; }
    bool touch_tooltips() const { return touch_tooltips_; }
    void show_tooltip(const std::string& text, Vec2 canvas_point);
    void hide_tooltip();
    TooltipPanel* tooltip() const;

    // --- Layout ---------------------------------------------------------------------------
    // Sorts queued containers now (also done each frame and before routing input).
    void update_layout();
    void queue_sort(Control* container);
    // Translated texts are taken again; runs by itself when the translations' locale changes.
    void locale_changed();

    // Engine side
    void process_step(SceneTree& tree, double game_delta, double real_delta) override;
    void control_exiting(Control* control);
    void control_visibility_changed(Control* control);

private:
    struct PointerCapture;
    Control* pick(Vec2 canvas_point, bool for_hover) const;
    bool deliver(Control* target, const InputEvent& canvas_event, bool bubble);
    bool unhandled(const InputEvent& event);
    bool route_button(const InputEvent& event, const MouseButtonEvent& b);
    bool route_motion(const InputEvent& event, const MouseMotionEvent& m);
    bool route_touch(const InputEvent& event, const TouchEvent& t);
    bool route_drag(const InputEvent& event, const DragEvent& d);
    bool route_key(const InputEvent& event);
    bool route_captured(int slot, const InputEvent& event);
    bool close_popups_outside(Vec2 canvas_point);
    void set_hovered(Control* c);
    void tap_tooltip(Control* target, Vec2 canvas_point);
    Popup* modal_popup() const;

    SceneTree& tree_;
    Vec2 window_size_{kDesignWidth, kDesignHeight};
    bool handled_ = false;
    Vec2 pointer_;
    ObjectRef hovered_;
    ObjectRef focus_;
    ObjectRef overlay_;
    ObjectRef tooltip_;
    // Pointer captures: slot 0 is the mouse, 1 + n the touch with index n.
    std::map<int, ObjectRef> captures_;
    MouseButton capture_button_ = MouseButton::None;
    std::map<int, Vec2> touches_;
    std::vector<Popup*> popups_;
    // Swapped out whole every frame that sorts: the queue trades recycled blocks, not heap ones.
    using SortQueue = std::vector<ObjectRef, SmallAllocator<ObjectRef>>;
    SortQueue sort_queue_;
    struct Handler {
        ObjectRef owner;
        UnhandledHandler fn;
    };
    std::vector<Handler> handlers_;
    ScopedConnection locale_connection_;
    double clock_ = 0.0;
    double last_press_time_ = -10.0;
    Vec2 last_press_pos_;
    double rest_time_ = 0.0;
    std::string tooltip_text_;
    bool tooltip_from_tap_ = false;
    bool touch_tooltips_ = false;
    float pinch_distance_ = 0.0f;
};

}  // namespace engine
