#pragma once
#include "engine/ui/button.hpp"

namespace engine {

// A toggle with a box and a tick beside its caption.
class CheckBox : public Button {
public:
    explicit CheckBox(std::string text = {}, std::string name = "CheckBox");
    std::string_view theme_type() const override { return "CheckBox"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
};

}  // namespace engine
