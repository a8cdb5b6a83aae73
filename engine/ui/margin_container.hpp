#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Children fill the container less its margins (theme constants margin_left, ... or set here).
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer");
    void set_margins(float left, float top, float right, float bottom);
    void set_margin_all(float m) { set_margins(m, m, m, m); }
    float margin(Side side) const;
    std::string_view theme_type() const override { return "MarginContainer"; }

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;
};

}  // namespace engine
