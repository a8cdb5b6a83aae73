/*
 * Gives the button its minimum height for the device and turns off its focus whenever it enters
 * the tree.
 */
#include "game/ui/resize_button.hpp"

#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

bool on_mobile() { return has_services() && svc().global.is_mobile(); }

ResizeButton::ResizeButton(std::string text, std::string name) : engine::Button(std::move(text), std::move(name)) {}

float ResizeButton::min_height() { return on_mobile() ? Y + static_cast<float>(C::EXPAND_ON_MOBILE) : Y; }

void ResizeButton::enter_tree() {
    engine::Button::enter_tree();
    set_focus_mode(engine::FocusMode::None);
    // Only the height is replaced; a minimum width set earlier is kept.
    set_custom_minimum_size({custom_minimum_size().x, min_height()});
}

}  // namespace game
