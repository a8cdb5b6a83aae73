/*
 * Shows one child through a clipped window. Layout works out the viewport, the content's size and
 * the bars' places, and puts the content at minus the scroll offset. The bars, the wheel, drags
 * and the glide all change that offset through scroll_to, which brings the layout up to date,
 * clamps the target and moves the content without another sort. For a drag that begins on a child,
 * intercept_pointer watches the press and takes the gesture past the threshold; gui_input then
 * moves the content, and the release may start a glide that process steps along.
 */
#include "engine/ui/scroll_container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/gui.hpp"
#include "engine/ui/pointer.hpp"

namespace engine {

// One scroll bar of a ScrollContainer: the track and the grabber, dragged or clicked for a page.
class ScrollBarControl : public Control {
public:
    ScrollBarControl(ScrollContainer* owner, int axis) : Control(axis ? "VScrollBar" : "HScrollBar"), owner_(owner), axis_(axis) {
        set_z_index(1);  // above the content
    }
    std::string_view theme_type() const override { return "ScrollContainer"; }

    // The grabber takes the same share of the track as the viewport does of the content. With a
    // track and viewport of 200 and content of 1000 it is 40 long; at offset 400 of 800 it starts
    // at 160 * 400 / 800 = 80.
    Rect2 grabber_rect() const {
        const float len = axis_ ? size().y : size().x;
        // At least 1, as the content size is zero while there is no content and is divided by
        // below.
        const float content = std::max(1.0f, axis_ ? owner_->content_size_.y : owner_->content_size_.x);
        const float page = axis_ ? owner_->viewport_.y : owner_->viewport_.x;
        // The lower bound follows the track when that is under 16, so the clamp's bounds stay in
        // order.
        const float g = std::clamp(len * page / content, std::min(len, 16.0f), len);
        const float max = axis_ ? owner_->scroll_max().y : owner_->scroll_max().x;
        const float value = axis_ ? owner_->scroll_.y : owner_->scroll_.x;
        const float at = max > 0 ? (len - g) * value / max : 0.0f;
        return axis_ ? Rect2{0, at, size().x, g} : Rect2{at, 0, g, size().y};
    }

protected:
    void draw_control() override {
        theme_stylebox("bar").draw(*this, Rect2({}, size()));
        theme_stylebox("grabber").draw(*this, grabber_rect());
    }
    void gui_input(const InputEvent& ev) override {
        auto p = primary_pointer(ev);
        if (!p) return;
        accept_event();
        const float along = axis_ ? p->position.y : p->position.x;
        if (p->phase == PointerPhase::Press) {
            const Rect2 g = grabber_rect();
            if (g.has_point(p->position)) {
                // Where inside the grabber the press landed, so that it doesn't jump to the
                // pointer on the first move.
                grab_ = along - (axis_ ? g.position.y : g.position.x);
                dragging_ = true;
            } else {
                // A page toward the press.
                const float page = axis_ ? owner_->viewport_.y : owner_->viewport_.x;
                const float start = axis_ ? g.position.y : g.position.x;
                Vec2 s = owner_->scroll_;
                (axis_ ? s.y : s.x) += along < start ? -page : page;
                owner_->scroll_to(s);
            }
        } else if (p->phase == PointerPhase::Release) {
            dragging_ = false;
        } else if (dragging_) {
            const Rect2 g = grabber_rect();
            const float len = axis_ ? size().y : size().x;
            const float glen = axis_ ? g.size.y : g.size.x;
            const float max = axis_ ? owner_->scroll_max().y : owner_->scroll_max().x;
            // The inverse of grabber_rect: with a track of 200, a grabber of 40 and grab_ at 10, a
            // pointer at 90 gives 80 / 160 = 0.5, half of the maximum offset. Values outside 0 ..
            // 1 are left for scroll_to to clamp.
            const float t = len > glen ? (along - grab_) / (len - glen) : 0.0f;
            Vec2 s = owner_->scroll_;
            (axis_ ? s.y : s.x) = t * max;
            owner_->scroll_to(s);
        }
    }

private:
    ScrollContainer* owner_;
    // 0 is horizontal, 1 is vertical, as for the indexes of bars_.
    int axis_;
    float grab_ = 0.0f;
    bool dragging_ = false;
};

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
    for (int axis = 0; axis < 2; ++axis) {
        // The bars are children like the content, which is why content() has to pass over them.
        // They stay hidden until sort_children decides.
        bars_[axis] = make_child<ScrollBarControl>(this, axis);
        bars_[axis]->hide();
    }
}

void ScrollContainer::enter_tree() {
    Container::enter_tree();
    // A glide that was under way when the node left the tree goes on; otherwise no processing is
    // needed.
    set_process(gliding_);
}

// The first visible Control that isn't a bar, or null. Hiding that child makes the next visible
// one the content.
Control* ScrollContainer::content() const {
    for (const auto& c : children()) {
        auto* ctl = dynamic_cast<Control*>(c.get());
        if (ctl && ctl != bars_[0] && ctl != bars_[1] && ctl->is_visible()) return ctl;
    }
    return nullptr;
}

void ScrollContainer::set_horizontal_mode(ScrollMode m) {
    h_mode_ = m;
    update_minimum_size();
    queue_sort();
}

void ScrollContainer::set_vertical_mode(ScrollMode m) {
    v_mode_ = m;
    update_minimum_size();
    queue_sort();
}

bool ScrollContainer::can_scroll(int axis) const { return (axis ? v_mode_ : h_mode_) != ScrollMode::Disabled; }

bool ScrollContainer::bar_visible(int axis) const {
    const ScrollMode m = axis ? v_mode_ : h_mode_;
    if (m == ScrollMode::AlwaysShow) return true;
    if (m != ScrollMode::Auto) return false;
    const Control* c = content();
    if (!c) return false;
    const Vec2 min = c->combined_minimum_size();
    // Compared with the full size and not with viewport_, which sort_children works out from this
    // answer.
    return axis ? min.y > size().y : min.x > size().x;
}

// An axis that can't scroll has to fit the content, so it passes the content's minimum on; a
// scrolling axis asks only for a bar that always shows. The vertical bar takes width and the
// horizontal one height.
Vec2 ScrollContainer::content_minimum_size() const {
    Vec2 m;
    if (const Control* c = content()) {
        const Vec2 cm = c->combined_minimum_size();
        if (!can_scroll(0)) m.x = cm.x;
        if (!can_scroll(1)) m.y = cm.y;
    }
    const auto bar = static_cast<float>(theme_constant("bar_width"));
    if (v_mode_ == ScrollMode::AlwaysShow) m.x += bar;
    if (h_mode_ == ScrollMode::AlwaysShow) m.y += bar;
    return m;
}

Vec2 ScrollContainer::scroll_max() const {
    return {std::max(0.0f, content_size_.x - viewport_.x), std::max(0.0f, content_size_.y - viewport_.y)};
}

void ScrollContainer::sort_children() {
    const auto bar = static_cast<float>(theme_constant("bar_width"));
    const bool show_v = bar_visible(1), show_h = bar_visible(0);
    viewport_ = size() - Vec2{show_v ? bar : 0.0f, show_h ? bar : 0.0f};
    viewport_ = {std::max(0.0f, viewport_.x), std::max(0.0f, viewport_.y)};
    Control* c = content();
    // Connects again only when the content has changed, so repeated sorts don't add connections.
    if (c != watched_.get()) {
        content_connection_ = c ? c->resized.connect(this, [this] { content_resized.emit(); }) : Connection{};
        watched_ = c;
    }
    if (c) {
        const Vec2 min = c->combined_minimum_size();
        // Content smaller than the viewport is stretched to fill it, and a Disabled axis gets
        // exactly the viewport. A 300 x 200 viewport over a 120 x 900 minimum, scrolling
        // vertically only, gives 300 x 900 and a maximum offset of 700.
        content_size_ = {can_scroll(0) ? std::max(min.x, viewport_.x) : viewport_.x,
                         can_scroll(1) ? std::max(min.y, viewport_.y) : viewport_.y};
        const Vec2 max = scroll_max();
        // The content may have shrunk or the viewport grown since the last sort, leaving the old
        // offset past the end. This correction doesn't emit scrolled.
        scroll_ = {std::clamp(scroll_.x, 0.0f, max.x), std::clamp(scroll_.y, 0.0f, max.y)};
        fit_child_in_rect(c, {-scroll_, content_size_});
    } else {
        content_size_ = {};
        scroll_ = {};
    }
    bars_[1]->set_visible(show_v);
    bars_[0]->set_visible(show_h);
    if (show_v) fit_child_in_rect(bars_[1], {viewport_.x, 0, bar, viewport_.y});
    if (show_h) fit_child_in_rect(bars_[0], {0, viewport_.y, viewport_.x, bar});
}

// Expects scroll_ to be set and clamped already. The bars redraw because the grabber's place is
// computed from scroll_ while drawing.
void ScrollContainer::apply_scroll() {
    if (Control* c = content()) c->set_position(-scroll_);
    for (Control* b : bars_) b->queue_redraw();
    scrolled.emit(scroll_);
}

void ScrollContainer::scroll_to(Vec2 offset) {
    // Pending layout comes first, or the limits would miss content that was just added or resized.
    if (Gui* g = gui()) g->update_layout();
    const Vec2 max = scroll_max();
    const Vec2 s{can_scroll(0) ? std::clamp(offset.x, 0.0f, max.x) : 0.0f,
                 can_scroll(1) ? std::clamp(offset.y, 0.0f, max.y) : 0.0f};
    // No move means no signal. The wheel and the glide compare scroll_ before and after the call
    // to notice that an end was reached.
    if (s == scroll_) return;
    scroll_ = s;
    apply_scroll();
}

void ScrollContainer::ensure_control_visible(const Control* c) {
    const Control* content_ctl = content();
    if (!c || !content_ctl || !content_ctl->is_ancestor_of(c)) return;
    if (Gui* g = gui()) g->update_layout();
    // The rectangle in the content's own space, where it doesn't depend on the current offset.
    const Rect2 r = content_ctl->global_transform().affine_inverse().xform_rect(c->global_rect());
    Vec2 s = scroll_;
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = axis ? r.position.y : r.position.x;
        const float hi = axis ? r.end().y : r.end().x;
        const float view = axis ? viewport_.y : viewport_.x;
        float& v = axis ? s.y : s.x;
        // The far edge is handled before the near one, so a control larger than the view ends up
        // showing its start. With a view of 200 at offset 0, one at 250 .. 300 gives 100; one at
        // 100 .. 400 gives 200, then 100.
        if (hi > v + view) v = hi - view;
        if (lo < v) v = lo;
    }
    scroll_to(s);
}

void ScrollContainer::drag_by(Vec2 relative) {
    ++drag_events_;
    // The last movement is kept as the speed a glide starts from.
    speed_ = relative;
    scroll_to(scroll_ - Vec2{can_scroll(0) ? relative.x : 0.0f, can_scroll(1) ? relative.y : 0.0f});
}

// Returning true takes the gesture from the child. A press is only noted, so the child still
// receives it, and it also stops a running glide.
bool ScrollContainer::intercept_pointer(Control* /*target*/, const InputEvent& ev) {
    if (!drag_to_scroll_) return false;
    auto p = primary_pointer(ev);
    if (!p) return false;
    if (p->phase == PointerPhase::Press) {
        tracking_ = true;
        dragging_ = false;
        gliding_ = false;
        drag_events_ = 0;
        press_pos_ = p->position;
        return false;
    }
    if (p->phase == PointerPhase::Release) {
        // dragging_ stays set, since gui_input reads it on the release to decide about the glide.
        tracking_ = false;
        return false;
    }
    if (!tracking_ || !p->held) return false;
    // Only movement along an axis that can scroll takes the gesture, so a slider in a vertical
    // list still drags sideways.
    const Vec2 moved = p->position - press_pos_;
    // A Disabled axis has content exactly as large as the viewport, so its maximum is 0 and it
    // can't take the gesture.
    const bool along_x = scroll_max().x > 0 && std::fabs(moved.x) > drag_threshold;
    const bool along_y = scroll_max().y > 0 && std::fabs(moved.y) > drag_threshold;
    if (!along_x && !along_y) return false;
    dragging_ = true;
    return true;
}

void ScrollContainer::gui_input(const InputEvent& ev) {
    if (const auto* b = ev.as<MouseButtonEvent>(); b && b->pressed && b->button >= MouseButton::WheelUp) {
        // An eighth of the page but at least 20: a viewport 400 high gives 50, one 100 high gives
        // 20.
        const float step = std::max(20.0f, viewport_.y / 8.0f) * b->factor;
        Vec2 s = scroll_;
        const bool vertical_wheel = b->button == MouseButton::WheelUp || b->button == MouseButton::WheelDown;
        const float dir = (b->button == MouseButton::WheelUp || b->button == MouseButton::WheelLeft) ? -1.0f : 1.0f;
        // Shift turns the wheel sideways; a list that only scrolls sideways takes the wheel too.
        const bool horizontal = !vertical_wheel || b->mods.shift || !can_scroll(1) || scroll_max().y <= 0;
        if (horizontal) s.x += dir * step;
        else s.y += dir * step;
        const Vec2 before = scroll_;
        scroll_to(s);
        // At the end of the range the event stays unaccepted, so that an outer control can still
        // use it.
        if (scroll_ != before) accept_event();
        return;
    }
    auto p = primary_pointer(ev);
    if (!p || !drag_to_scroll_) return;
    const Vec2 canvas = to_screen(p->position);  // as intercept_pointer sees the press
    switch (p->phase) {
        case PointerPhase::Press:
            // A press on the container itself (not on a child).
            tracking_ = true;
            dragging_ = false;
            gliding_ = false;
            drag_events_ = 0;
            press_pos_ = canvas;
            accept_event();
            break;
        case PointerPhase::Move:
            if (!tracking_ || !p->held) break;
            if (!dragging_ && canvas.distance_to(press_pos_) > drag_threshold) dragging_ = true;
            if (dragging_) drag_by(p->relative);
            accept_event();
            break;
        case PointerPhase::Release:
            if (dragging_) start_glide();
            tracking_ = false;
            dragging_ = false;
            accept_event();
            break;
    }
}

void ScrollContainer::start_glide() {
    if (std::fabs(speed_.x) < 3.0f && std::fabs(speed_.y) < 3.0f) {
        speed_ = {};
        return;
    }
    gliding_ = true;
    // Time left over from an earlier glide would bring the first step too soon.
    glide_clock_ = 0.0;
    set_process(true);
}

void ScrollContainer::process(double delta) {
    // A new press only clears gliding_; processing is switched off here on the next call.
    if (!gliding_) {
        set_process(false);
        return;
    }
    // A glide step every 0.02 s: half the last drag movement, the speed dropping by 5% each step.
    constexpr double kStep = 0.02;
    glide_clock_ += delta;
    // Fixed steps keep the glide the same at any frame rate: a delta of 0.05 runs two steps and
    // carries 0.01 over. From a speed of 10 the steps move 5, 4.75 and so on, ending after 24
    // steps, when the speed falls under 3.
    while (gliding_ && glide_clock_ >= kStep) {
        glide_clock_ -= kStep;
        const Vec2 before = scroll_;
        scroll_to(scroll_ - speed_ * 0.5f);
        speed_ *= 0.95f;
        if ((std::fabs(speed_.x) < 3.0f && std::fabs(speed_.y) < 3.0f) || scroll_ == before) {
            speed_ = {};
            gliding_ = false;
        }
    }
    if (!gliding_) set_process(false);
}

}  // namespace engine
