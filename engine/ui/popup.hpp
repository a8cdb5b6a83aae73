#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A control shown over the others until closed: menus, tooltips-with-content and every window
// of the game's popup framework. It keeps running while the tree is paused (its children, tweens
// and timers with it). A modal popup shuts the pointer out of everything outside it (a press
// outside goes to the unhandled pass); a non-modal one (a menu) closes on a press outside.
class Popup : public Control {
public:
    explicit Popup(std::string name = "Popup");

    // Shows the popup where it is.
    void popup();
    // Beside a canvas point, in the quadrant that faces the window centre, kept inside the window.
    void popup_at(Vec2 canvas_point, Vec2 gap = {4, 4});
    // Centred on the window, at least `size` large (and never below its minimum size).
    void popup_centered(Vec2 size = {});
    void close() { hide(); }

    void set_modal(bool on) { modal_ = on; }
    bool is_modal() const { return modal_; }
    // The cancel action (Escape, the back request) closes the popup while it is open.
    void set_close_on_cancel(bool on) { close_on_cancel_ = on; }
    bool close_on_cancel() const { return close_on_cancel_; }
    // The control that opened the popup; a press on it closes a menu without reopening it.
    void set_owner_control(const Control* c) { owner_ = c; }
    const Control* owner_control() const { return owner_.get(); }

    Signal<> about_to_show;
    Signal<> popup_hidden;
    Signal<> cancelled;  // closed by the cancel action

    std::string_view theme_type() const override { return "Popup"; }

protected:
    void enter_tree() override;
    void exit_tree() override;
    void on_notification(int what) override;

private:
    bool on_unhandled(const InputEvent& ev);

    Weak<Control> owner_;
    bool modal_ = true;
    bool close_on_cancel_ = false;
    bool registered_ = false;
};

}  // namespace engine
