/*
 * Builds the panel once in the constructor, then refills the same two labels and button through
 * show_info for whichever node is selected. A press leaves here as the learn signal; paying and
 * learning are left to whoever listens.
 */
#include "game/progression/node_info.hpp"

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"

namespace game {

NodeInfo::NodeInfo(std::string name) : engine::PanelContainer(std::move(name)) {
    set_custom_minimum_size({300.0f, 0.0f});
    auto* box = make_child<engine::VBoxContainer>("Box");
    title_ = box->make_child<engine::RichTextLabel>("", "Title");
    title_->set_fit_content(true);
    description_ = box->make_child<engine::RichTextLabel>("", "Description");
    description_->set_fit_content(true);
    description_->set_v_size_flags(engine::kSizeExpandFill);
    button_ = box->make_child<engine::Button>("", "Learn");
    button_->set_custom_minimum_size({160.0f, 44.0f});
    button_->set_h_size_flags(engine::kSizeShrinkCenter);
    button_->set_focus_mode(engine::FocusMode::None);
    // The state is checked again at the press, so learn is not emitted while the panel is hidden
    // or the button is disabled.
    button_->pressed.connect(this, [this] {
        if (is_visible_in_tree() && !button_->disabled()) learn.emit();
    });
}

void NodeInfo::show_info(std::string_view title, std::string_view description, std::string_view price, bool can_afford,
                         bool learned, bool force_learn) {
    title_->set_text(std::string(title));
    description_->set_text(std::string(description));
    button_->set_text(std::string(price));
    // A learned node keeps its button only with force_learn: learned true and force_learn false
    // gives false, which hides it.
    show_button(!learned || force_learn);
    button_->set_disabled(!can_afford);
}

void NodeInfo::show_button(bool b) { button_->set_visible(b); }

void NodeInfo::set_price_icon(engine::TextureId icon) {
    button_->set_icon(icon);
    button_->set_icon_size({28.0f, 28.0f});
}

}  // namespace game
