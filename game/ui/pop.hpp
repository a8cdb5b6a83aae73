#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "game/ui/unstoppable_popup.hpp"

namespace engine {
class Button;
class Control;
class HBoxContainer;
class Label;
class Tween;
class VBoxContainer;
}  // namespace engine

namespace game {

// The behaviour almost every popup shares: the opening and closing animation, the pause of the
// battle while open, the close button and the cancel key, and placement beside the pointer.
//
// A popup specialises it by redefining pop() (calling this one before or after its own work) and
// the hooks show_over() (the opening has ended), do_hide() (end of closing; call the base first)
// and do_hide_over() (after closing; the base emits hide_over), and by the four switches below.
// The closing is hide_pop(): the engine's plain hide() makes the popup invisible at once, without
// any of the closing steps (no resume, no hide_over), which is what the HUD wants when a battle
// starts or ends.
class Pop : public UnstoppablePopup {
public:
    // Gap between the pointer and a popup placed at the pointer.
    static constexpr engine::Vec2 OFFSET{4.0f, 4.0f};
    // The shadow panel lies this far right and down of the popup.
    static constexpr engine::Vec2 SHADOW_OFFSET{3.0f, 4.0f};

    explicit Pop(std::string name = "Pop");
    ~Pop() override;

    bool show_at_mouse = false;  // pop() places the popup beside the pointer, not at the centre
    bool pause_on_show = true;   // pop() pauses the battle
    bool need_scale = true;      // pop() grows the popup in; off: full size at once

    // An opening or closing is running; pop() and hide_pop() are ignored meanwhile.
    bool changing() const { return changing_; }

    // Opens the popup: sound, pause in battle, laid out at its minimum size at the centre (or at
    // the pointer), then grows in over normal_anim_duration() (0.3 s of real time at any speed).
    virtual void pop();
    // Closes the popup with the shrinking animation, then do_hide(), do_hide_over(), and the
    // end of the animation.
    virtual void hide_pop();
    // Shows every visible child popup centred again (after a window resize).
    void center_child();
    // Places `p` beside the pointer, in the quadrant that faces the screen centre, OFFSET away.
    void place_at_mouse(engine::Control* p);
    void place_at_mouse() { place_at_mouse(this); }

    // As the close button: the cancel key, and a tap outside on touch screens.
    void press_close() { on_close_pressed(); }

    engine::Label* title_label() const { return title_label_; }
    engine::Button* close_button() const { return close_; }
    // Where a popup puts its own controls, under the title row.
    engine::VBoxContainer* content() const { return content_; }

    engine::Signal<> on_close;   // the close button or the cancel key, before the closing starts
    engine::Signal<> hide_over;  // the closing has finished

protected:
    // The opening animation has finished (empty here).
    virtual void show_over() {}
    // End of closing: invisible, scale and opacity back to 1, then resume().
    virtual void do_hide();
    // After do_hide: emits hide_over. A popup that redefines it without the base emits none.
    virtual void do_hide_over() { hide_over.emit(); }
    // Ends an animation.
    void change_over() { changing_ = false; }
    // The close button (and the cancel key): on_close, then hide_pop().
    virtual void on_close_pressed();
    // Shows or hides the close button (and the spacer that balances it in the title row).
    void set_close_shown(bool on);
    // Every change of visibility; input handling is on exactly while the popup is visible.
    virtual void visible_changed() {}

    void enter_tree() override;
    void on_notification(int what) override;
    engine::Vec2 content_minimum_size() const override;
    void child_layout_changed(engine::Control* child) override;
    void draw_control() override;

private:
    bool on_unhandled_cancel(const engine::InputEvent& ev);

    bool changing_ = false;
    engine::VBoxContainer* frame_ = nullptr;
    engine::HBoxContainer* header_ = nullptr;
    engine::Control* header_spacer_ = nullptr;
    engine::Label* title_label_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::VBoxContainer* content_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
