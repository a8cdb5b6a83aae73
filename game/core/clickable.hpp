#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"
#include "engine/physics/area2d.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/time/timer.hpp"

namespace game {

// A pointer target on a world object (heroes, buildings, the wish pool): turns presses, releases
// and pointer moves into click, double-click, long-press and drag signals. Only the topmost
// hovered clickable (Clickables::back) takes a press. Pointer events reach it through
// Clickables::input, which also keeps the hover list from the area's shape.
class Clickable : public engine::Area2D {
public:
    explicit Clickable(std::string name = "Clickable");
    ~Clickable() override;

    // The sprite that dims to click_alpha while pressed (a path below this node, or set directly).
    std::string sprite_path;
    void set_sprite(engine::CanvasItem* sprite) { sprite_ = engine::Weak<engine::CanvasItem>(sprite); }
    engine::CanvasItem* sprite() const { return sprite_.get(); }

    float click_alpha = 0.6f;
    bool use_double_click = false;  // tell double clicks apart
    bool can_abort = false;         // a long press is no click; pressing(true) waits for it
    bool handle_drag = false;       // report where a drag ends
    bool handle_input = true;       // react to the pointer at all
    int sort_priority = 1;          // higher is on top

    // Delay between a release and the click, 0 to 0.5 s; a further press in it cancels the click.
    void set_click_wait(double seconds);
    double click_wait() const { return click_wait_; }
    // Length of a long press, 0.1 to 2 s.
    void set_abort_click_duration(double seconds);
    double abort_click_duration() const { return abort_click_duration_; }

    // The pointer is pressed on this object. Assigning dims the sprite and announces the change
    // (a press with can_abort only once it has lasted abort_click_duration).
    bool is_pressed() const { return pressing_; }
    void set_pressed(bool b);
    // Real time (s) when the last press began.
    double last_click() const { return last_click_; }
    bool click_pending() const { return click_timer_ && !click_timer_->is_stopped(); }

    engine::Signal<> click;
    engine::Signal<> double_click;              // instead of click, with use_double_click
    engine::Signal<bool> pressing;              // a press began (or became long) or ended
    engine::Signal<engine::Vec2> dragging;      // pressed, the pointer is away from the object
    engine::Signal<> drag_to_origin;            // pressed, the pointer is over the object again
    engine::Signal<engine::Vec2> drag_to;       // the press ended away, with handle_drag

    // Whether a world point lies on the area's shape.
    bool contains_point(engine::Vec2 world) const;

    // What Clickables calls: any pointer event while pressed (before the object's own handling),
    // and a button event over the object.
    void pointer_anywhere(const engine::InputEvent& event, engine::Vec2 world, bool over);
    void pointer_on_object(const engine::MouseButtonEvent& button);

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void judge_click();
    double now() const;

    engine::Weak<engine::CanvasItem> sprite_;
    engine::Timer* click_timer_ = nullptr;
    engine::Timer* press_timer_ = nullptr;
    double click_wait_ = 0.2;
    double abort_click_duration_ = 1.0;
    bool pressing_ = false;
    bool last_was_double_ = false;
    double last_click_ = 0.0;
};

}  // namespace game
