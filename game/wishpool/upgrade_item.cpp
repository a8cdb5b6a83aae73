/*
 * Binds one upgrade of the model to a button and a text. refresh() copies the model's state into
 * the row, so bind() has to give the key first. Button events lead to buy() by one of two routes,
 * chosen by long_pressing_: plain upgrades use pressed, long-pressing ones use button down, button
 * up and the hold timer.
 */
#include "game/wishpool/upgrade_item.hpp"

#include "engine/time/timer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/services.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace game {

UpgradeItem::UpgradeItem(std::string name) : engine::HBoxContainer(std::move(name)) {
    add_theme_constant_override("separation", 10);
    button_ = make_child<engine::Button>("", "Button");
    button_->set_auto_translate(false);
    button_->set_focus_mode(engine::FocusMode::None);
    button_->set_custom_minimum_size({170.0f, 52.0f});
    button_->button_down.connect(this, [this] { on_button_down(); });
    button_->button_up.connect(this, [this] { on_button_up(); });
    button_->pressed.connect(this, [this] { on_pressed(); });
    label_ = make_child<engine::RichTextLabel>("", "Detail");
    label_->set_fit_content(true);
    label_->set_custom_minimum_size({250.0f, 0.0f});
    label_->set_h_size_flags(engine::kSizeExpandFill);
    label_->set_mouse_filter(engine::MouseFilter::Ignore);
    timer_ = make_child<engine::Timer>("Timer");
    timer_->set_one_shot(true);
    // Real time, so holding buys at the same pace at any game speed.
    timer_->set_ignore_time_scale(true);
    timer_->timeout.connect(this, [this] { on_timeout(); });
}

void UpgradeItem::bind(std::string_view key) {
    key_ = std::string(key);
    refresh();
}

void UpgradeItem::refresh() {
    const WishPoolIncremental& model = svc().wish_pool_incremental;
    button_->set_text(model.upgrade_button_text(key_));
    button_->set_disabled(model.upgrade_button_disabled(key_));
    label_->set_text(model.upgrade_label_detail(key_));
    long_pressing_ = model.upgrade_long_pressing(key_);
}

void UpgradeItem::buy() {
    // Outside the tree there is no pointer to ask, and the default position is passed.
    engine::Vec2 pointer;
    if (is_inside_tree()) pointer = engine::Gui::of(*tree()).pointer_position();
    (void)svc().wish_pool_incremental.pressed(key_, pointer);
}

// A plain upgrade buys on the button's press (a release over it); a long-pressing one on its own
// hold clock instead, so a tap buys exactly one.
void UpgradeItem::on_pressed() {
    if (!long_pressing_) buy();
}

void UpgradeItem::on_button_down() {
    if (!long_pressing_) return;
    // holding_ marks a press that still owes a purchase; a release without it buys nothing.
    holding_ = true;
    timer_->start(HOLD_DELAY);
}

void UpgradeItem::on_button_up() {
    // A release before HOLD_DELAY makes the tap's single purchase. After a longer hold it adds one
    // more: let go at about 1.12 s, the timer has bought at 1.0, 1.05 and 1.10, and the release
    // makes four.
    if (!long_pressing_ || !holding_) return;
    holding_ = false;
    timer_->stop();
    buy();
}

void UpgradeItem::on_timeout() {
    if (!holding_) return;
    // Once the button is disabled the hold ends without a purchase, and clearing holding_ keeps
    // the later release from buying too.
    if (button_->disabled()) {
        holding_ = false;
        return;
    }
    buy();
    // The timer is one-shot, so each purchase has to start the next, shorter wait.
    timer_->start(HOLD_INTERVAL);
}

}  // namespace game
