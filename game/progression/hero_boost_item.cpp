/*
 * Builds a row of icon, text and toggle once, then refills it through show_boost_info. A click on
 * the toggle leaves as the ban signal, carrying the trait key last shown and the new state.
 */
#include "game/progression/hero_boost_item.hpp"

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/handle_meta.hpp"
#include "game/services.hpp"

namespace game {

HeroBoostItem::HeroBoostItem(std::string name) : engine::PanelContainer(std::move(name)) {
    auto* row = make_child<engine::HBoxContainer>("Row");
    row->add_theme_constant_override("separation", 10);
    icon_ = row->make_child<CutTextureRect>("Icon");
    icon_->set_custom_minimum_size({56.0f, 56.0f});
    info_ = row->make_child<engine::RichTextLabel>("", "Info");
    info_->set_fit_content(true);
    info_->set_h_size_flags(engine::kSizeExpandFill);
    ban_ = row->make_child<engine::Button>("BAN", "Ban");
    ban_->set_toggle_mode(true);
    ban_->set_focus_mode(engine::FocusMode::None);
    ban_->set_v_size_flags(engine::kSizeShrinkCenter);
    ban_->set_visible(false);
    // The key is read when the toggle fires, not when it is connected, so a refilled row reports
    // its current trait.
    ban_->toggled.connect(this, [this](bool on) { ban.emit(key, on); });
}

void HeroBoostItem::show_boost_info(const ChoiceRecord& card, std::string_view trait, bool show_ban, bool banned) {
    key = std::string(trait);
    info_->set_text(HandleMeta::bold_links(card.info));
    if (card.icon) icon_->set_cut_icon(card.icon);
    else icon_->set_picture(card.texture);
    ban_->set_visible(show_ban);
    // Set without a signal, so that showing an already banned trait does not emit ban as if the
    // player had clicked.
    ban_->set_pressed_no_signal(banned);
}

}  // namespace game
