#pragma once
#include <memory>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/style_box.hpp"

namespace engine {
class Theme;
}

// The look of the popups: the game theme with the popup art laid over it (the wooden panel, the
// amber buttons, the card frames by tier), so every popup reads as part of the same game.
namespace game::PopLook {

inline constexpr std::string_view PANEL = "art/ui/panel.png";
inline constexpr std::string_view BUTTON = "art/ui/button.png";
inline constexpr std::string_view BUTTON_BLUE = "art/ui/button_blue.png";
inline constexpr float PANEL_MARGIN = 16.0f;
inline constexpr float BUTTON_MARGIN = 14.0f;
inline constexpr float BUTTON_CELL = 48.0f;  // one state of the button sheet; states stacked downwards
inline constexpr int TITLE_SIZE = 22;
inline constexpr engine::Color BUTTON_TEXT{0.25f, 0.14f, 0.06f};
inline constexpr engine::Color SHADOW{0.0f, 0.0f, 0.0f, 0.45f};

// A new theme: the hub's current theme with the popup art over it. "Popup" draws the panel;
// "Button" the amber button; the variation "BlueButton" the blue one; "PopTitle" is the title
// label's variation.
std::shared_ptr<engine::Theme> theme();
// The wooden panel as a nine-patch box, with room for content inside its rim.
engine::StyleBox panel();
// One state ("normal", "hover", "pressed", "disabled") of a button sheet.
engine::StyleBox button(std::string_view sheet, std::string_view state);

}  // namespace game::PopLook
