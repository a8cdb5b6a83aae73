/*
 * Enables the button only on mobile as it enters the tree, and sends a press to the information
 * popup with a translated title.
 */
#include "game/ui/tool_tip_button.hpp"

#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/resize_button.hpp"

namespace game {

ToolTipButton::ToolTipButton(std::string text, std::string name) : engine::Button(std::move(text), std::move(name)) {
    set_auto_translate(false);
}

void ToolTipButton::enter_tree() {
    engine::Button::enter_tree();
    set_disabled(!on_mobile());
}

void ToolTipButton::on_pressed() {
    // Without a title or without the services a press does nothing.
    if (title.empty() || !has_services()) return;
    svc().global.show_info(translate(title), tooltip_text());
}

}  // namespace game
