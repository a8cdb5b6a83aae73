#pragma once
#include <vector>

#include "engine/memory/small_blocks.hpp"
#include "engine/ui/control.hpp"

namespace engine {

// A control that places its child controls itself. Changes of a child's minimum size, size
// flags or visibility queue a sort, which runs once per frame (or at Gui::update_layout).
class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    void queue_sort();
    bool sort_pending() const { return sort_pending_; }
    // Runs the queued sort now; Gui calls it.
    void run_sort();
    // Places a child in `r` according to its size flags.
    static void fit_child_in_rect(Control* child, const Rect2& r);

    Signal<> sort_children_signal;

protected:
    virtual void sort_children() = 0;
    void child_layout_changed(Control* child) override;
    void on_resized() override;
    void enter_tree() override;
    // The visible child controls in order (containers skip hidden ones). Asked for on every
    // minimum-size query and sort, so the list lives in recycled blocks.
    using ControlList = std::vector<Control*, SmallAllocator<Control*>>;
    ControlList layout_children() const;

private:
    bool sort_pending_ = false;
};

}  // namespace engine
