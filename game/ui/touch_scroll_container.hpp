#pragma once
#include <functional>
#include <string>

#include "engine/input/input_event.hpp"
#include "engine/ui/scroll_container.hpp"

namespace game {

// A scroll list for fingers: a drag moves the content and a flick glides on, slowing down. Lists
// whose items react to taps ask scrolled() before taking a release as a tap.
class TouchScrollContainer : public engine::ScrollContainer {
public:
    static constexpr int SCROLL_EVENTS = 5;
    static constexpr float STOP_SPEED = 3.0f;
    static constexpr double GLIDE_STEP = 0.02;
    static constexpr float GLIDE_DECAY = 0.95f;

    explicit TouchScrollContainer(std::string name = "TouchScrollContainer");

    // Finger drags scroll.
    bool drag_move = true;
    // Drags are taken, so what lies under the list does not react.
    bool block_under = true;

    engine::Vec2 speed;
    bool handle_touch = false;
    engine::Rect2 touch_rect;  // its own rectangle, renewed with the content
    bool start_inside = false;
    bool scroll_with_bar = false;
    bool new_drag = false;
    int event_count = 0;

    // More than 5 drag events since the last touch press. (It hides the toolkit's scroll signal
    // of the same name, reached as ScrollContainer::scrolled.)
    bool scrolled() const { return event_count > SCROLL_EVENTS; }
    // The glide after a drag; bar: the drag was on a scroll bar (the glide runs the other way).
    void move(bool bar);
    bool gliding() const { return gliding_; }
    // Runs an action that rebuilds the content, keeping the relative scroll position; the
    // position is restored one frame later, once the new content is laid out.
    void record_and_restore_position(const std::function<void()>& action);

    // A touch event of the screen (canvas coordinates). True when it is taken.
    bool touch_input(const engine::InputEvent& canvas_event);

    bool intercept_pointer(engine::Control* target, const engine::InputEvent& canvas_event) override;

protected:
    void gui_input(const engine::InputEvent& ev) override;
    void enter_tree() override;
    void process(double delta) override;

private:
    void content_changed();
    float extent(int axis) const;
    float grabber(int axis) const;

    bool gliding_ = false;
    float glide_direction_ = 1.0f;
    double glide_clock_ = 0.0;
    bool own_scroll_ = false;
    bool restore_pending_ = false;
    int restore_frames_ = 0;
    engine::Vec2 relative_;
    bool restore_axis_[2] = {false, false};
    // The last event seen through interception, so its delivery to this list is not counted twice.
    bool intercepted_ = false;
    engine::InputEvent intercepted_event_;
};

}  // namespace game
