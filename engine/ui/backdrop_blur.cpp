/*
 * Draws one rectangle over the control's full size and turns it into a backdrop item carrying the
 * blur.
 */
#include "engine/ui/backdrop_blur.hpp"

#include <algorithm>

namespace engine {

BackdropBlur::BackdropBlur(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_process_mode(ProcessMode::Always);
}

void BackdropBlur::set_blur(float px) {
    blur_ = std::max(0.0f, px);
    queue_redraw();
}

void BackdropBlur::set_dim(Color c) {
    dim_ = c;
    queue_redraw();
}

void BackdropBlur::draw_control() {
    draw_rect(Rect2({}, size()), dim_);
    // Must follow draw_rect directly, since it changes the item that call just added.
    DrawItem& it = last_draw_item();
    it.kind = DrawKind::Backdrop;
    it.radius = blur_;
}

}  // namespace engine
