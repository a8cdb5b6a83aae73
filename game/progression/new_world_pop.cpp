/*
 * Shows the text for entering a new world and reports through the new_world signal that the player
 * pressed start.
 */
#include "game/progression/new_world_pop.hpp"

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/progression/ascensions.hpp"
#include "game/services.hpp"

namespace game {

NewWorldPop::NewWorldPop(std::string name) : Pop(std::move(name)) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    title_label()->set_text("NEW_WORLD");
    text_ = content()->make_child<engine::RichTextLabel>("", "Text");
    text_->set_h_size_flags(engine::kSizeExpandFill);
    text_->set_v_size_flags(engine::kSizeExpandFill);
    auto* buttons = content()->make_child<engine::HBoxContainer>("Buttons");
    buttons->set_alignment(engine::BoxContainer::Alignment::Center);
    start_ = buttons->make_child<engine::Button>(engine::tr("START"), "Start");
    start_->set_custom_minimum_size({170.0f, 48.0f});
    start_->set_self_modulate(Colors::UI_BUTTON_TINT);
    // This button is the one way here to emit new_world; hiding the pop by itself does not.
    start_->pressed.connect(this, [this] { on_start(); });
}

void NewWorldPop::pop() {
    Pop::pop();
    // Fetched at each opening, so the text follows the current state of the ascensions and not
    // that at construction.
    text_->set_text(svc().ascensions.create_new_world_text());
}

void NewWorldPop::on_start() {
    // The signal goes out before the pop is hidden, so listeners are called while it is still
    // open.
    new_world.emit();
    hide_pop();
}

}  // namespace game
