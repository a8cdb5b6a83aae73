#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// A window onto one larger child (the content): scroll bars, the wheel, and drags by finger or
// mouse with a glide afterwards. A drag that starts on a button inside takes the gesture from it,
// so the button is not clicked. Contents are clipped to the container.
class ScrollContainer : public Container {
public:
    enum class ScrollMode : std::uint8_t {
        Disabled,    // no scrolling on this axis; the content fits the container
        Auto,        // a bar shows while the content is larger
        AlwaysShow,  // the bar always shows
        NeverShow,   // scrolls without a bar
    };

    explicit ScrollContainer(std::string name = "ScrollContainer");

    void set_horizontal_mode(ScrollMode m);
    void set_vertical_mode(ScrollMode m);
    ScrollMode horizontal_mode() const { return h_mode_; }
    ScrollMode vertical_mode() const { return v_mode_; }

    // The scroll offset, in 0 .. max on each axis.
    Vec2 scroll() const { return scroll_; }
    Vec2 scroll_max() const;
    Vec2 page() const { return viewport_; }  // the visible part of the content
    void scroll_to(Vec2 offset);
    void set_h_scroll(float x) { scroll_to({x, scroll_.y}); }
    void set_v_scroll(float y) { scroll_to({scroll_.x, y}); }
    // Scrolls just enough that `c` (inside the content) shows whole, where it can.
    void ensure_control_visible(const Control* c);
    Control* content() const;

    // Drags move the content (on by default).
    void set_drag_to_scroll(bool on) { drag_to_scroll_ = on; }
    // Distance the pointer moves before a drag counts as a scroll.
    float drag_threshold = 8.0f;
    // Drag events seen since the last press (lists may ask this before taking a release as a tap).
    int drag_events() const { return drag_events_; }
    bool is_dragging() const { return dragging_; }
    bool is_gliding() const { return gliding_; }

    Signal<Vec2> scrolled;
    Signal<> content_resized;

    std::string_view theme_type() const override { return "ScrollContainer"; }

    bool intercept_pointer(Control* target, const InputEvent& canvas_event) override;

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;
    void gui_input(const InputEvent& ev) override;
    void process(double delta) override;
    void enter_tree() override;

private:
    friend class ScrollBarControl;
    bool can_scroll(int axis) const;
    bool bar_visible(int axis) const;
    void apply_scroll();
    void start_glide();
    void drag_by(Vec2 relative);

    ScrollMode h_mode_ = ScrollMode::Disabled;
    ScrollMode v_mode_ = ScrollMode::Auto;
    Vec2 scroll_;
    Vec2 viewport_;
    Vec2 content_size_;
    Control* bars_[2] = {nullptr, nullptr};
    Weak<Control> watched_;
    ScopedConnection content_connection_;
    bool drag_to_scroll_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool gliding_ = false;
    Vec2 press_pos_;
    Vec2 speed_;
    double glide_clock_ = 0.0;
    int drag_events_ = 0;
};

}  // namespace engine
