#pragma once
#include <string>

#include "engine/ui/button.hpp"

namespace game {

// The push button every screen uses: one minimum height (taller on phones and tablets, for
// fingers), and no keyboard focus.
class ResizeButton : public engine::Button {
public:
    static constexpr float Y = 32.0f;

    explicit ResizeButton(std::string text = {}, std::string name = "ResizeButton");

    // The minimum height on this device.
    static float min_height();

protected:
    void enter_tree() override;
};

// True on phones and tablets (and in debug runs that play as one); false without the services.
bool on_mobile();

}  // namespace game
