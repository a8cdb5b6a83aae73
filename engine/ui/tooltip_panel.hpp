#pragma once
#include "engine/ui/panel_container.hpp"

namespace engine {

class Label;

// The hover tooltip: a small panel with wrapped text, placed beside the pointer inside the window.
class TooltipPanel : public PanelContainer {
public:
    TooltipPanel();
    void set_text(const std::string& text);
    const std::string& text() const;
    // Right and below the point by the theme's pointer gap, flipped to the other side where the
    // window ends, and kept inside `window`.
    void place_beside(Vec2 point, const Rect2& window);
    std::string_view theme_type() const override { return "TooltipPanel"; }

private:
    Label* label_;
};

}  // namespace engine
