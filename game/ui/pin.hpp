#pragma once
#include <string>

#include "engine/ui/base_button.hpp"

namespace game {

// A toggle drawn as a map pin: pins a hero tile to the front of its list.
class Pin : public engine::BaseButton {
public:
    static constexpr float SIZE = 20.0f;

    explicit Pin(std::string name = "Pin");

    // Visible = show, pressed = b; fully opaque when pressed, 30 % when not.
    void show_pin(bool show, bool b);

protected:
    engine::Vec2 content_minimum_size() const override { return {SIZE, SIZE}; }
    void on_toggled(bool on) override;
    void draw_control() override;
};

}  // namespace game
