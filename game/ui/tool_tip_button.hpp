#pragma once
#include <string>

#include "engine/ui/button.hpp"

namespace game {

// A "?" button next to a setting: tooltips need a pointer, so on phones and tablets pressing it
// shows the tooltip in the information popup. Elsewhere it is disabled and only hovers.
class ToolTipButton : public engine::Button {
public:
    explicit ToolTipButton(std::string text = "?", std::string name = "ToolTipButton");

    std::string title = "HINT";

protected:
    void enter_tree() override;
    void on_pressed() override;
};

}  // namespace game
