#pragma once
#include "engine/math/rect2.hpp"
#include "engine/math/transform2d.hpp"
#include "engine/math/vec2.hpp"

namespace engine {

enum class StretchMode {
    KeepAspect,  // scale the design to fit the window, bars fill the rest (letterbox or pillarbox)
    Disabled,    // one design pixel is one window pixel, anchored top-left
};

// How the game's fixed design resolution maps onto the window. Everything is laid out in design
// pixels; the back end draws through design_to_window() and input comes back through to_design().
struct Viewport {
    static constexpr Vec2 kDesignSize{1080, 576};

    Vec2 design_size = kDesignSize;
    Vec2 window_size = kDesignSize;
    StretchMode stretch = StretchMode::KeepAspect;

    // Window pixels per design pixel.
    float scale() const;
    // The part of the window the design covers; outside it are the bars.
    Rect2 content_rect() const;
    Transform2D design_to_window() const;
    Transform2D window_to_design() const;
    Vec2 to_design(Vec2 window_point) const { return window_to_design().xform(window_point); }
    Vec2 to_window(Vec2 design_point) const { return design_to_window().xform(design_point); }
    // False for points on the bars, which no design-space input should receive.
    bool window_point_in_content(Vec2 window_point) const { return content_rect().has_point(window_point); }
};

}  // namespace engine
