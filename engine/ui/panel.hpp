#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A background box (theme style box "panel") with children placed by their own anchors.
class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    std::string_view theme_type() const override { return "Panel"; }

protected:
    void draw_control() override { theme_stylebox("panel").draw(*this, Rect2({}, size())); }
};

}  // namespace engine
