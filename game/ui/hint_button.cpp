/*
 * Lays a flat, full-size inner button over a resizable button and shows it on mobile while the
 * outer one is disabled and has a tooltip.
 */
#include "game/ui/hint_button.hpp"

namespace game {

HintButton::HintButton(std::string text, std::string name) : ResizeButton(std::move(text), std::move(name)) {
    inner_ = make_child<engine::Button>("?", "Inner");
    inner_->set_auto_translate(false);
    inner_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    inner_->set_flat(true);
    inner_->set_focus_mode(engine::FocusMode::None);
    inner_->hide();
    inner_->pressed.connect(this, [this] { show_hint.emit(); });
}

void HintButton::disable(bool b, std::string_view tip, std::string_view suffix) {
    set_disabled(b);
    if (!tip.empty()) set_tooltip_text(std::string(tip));
    // Read back from the tooltip, so an empty tip keeps the earlier reason.
    inner_->set_tooltip_text(tooltip_text());
    inner_->set_visible(b && on_mobile() && !tooltip_text().empty());
    if (!suffix.empty()) set_text(text() + std::string(suffix));
}

}  // namespace game
