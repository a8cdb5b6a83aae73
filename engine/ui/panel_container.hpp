#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// A style box ("panel") with its children filling the box's content rectangle.
class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");
    std::string_view theme_type() const override { return "PanelContainer"; }

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;
    void draw_control() override;
};

}  // namespace engine
