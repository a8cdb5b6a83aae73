#include "game/ui/confirm_pop.hpp"

#include "engine/core/message_queue.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/util.hpp"

namespace game {

ConfirmPop::ConfirmPop(std::string name) : Pop(std::move(name)) {
    // Set here rather than on entering the tree, so a caller's choice made before that holds.
    accept_cancel = false;
    message_label_ = content()->make_child<engine::RichTextLabel>("", "Message");
    message_label_->set_fit_content(true);
    message_label_->set_custom_minimum_size({420.0f, 0.0f});
    message_label_->set_v_size_flags(engine::kSizeExpandFill);
    // Links in a confirmation are addresses (the terms, the privacy policy): the browser opens
    // them, and only web links.
    message_label_->meta_clicked.connect(this, [](const std::string& url) { engine::os().open_url(url); });
    auto* row = content()->make_child<engine::HBoxContainer>("Buttons");
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    row->set_mouse_filter(engine::MouseFilter::Ignore);
    button_ = row->make_child<engine::Button>("", "Confirm");
    button_->set_custom_minimum_size({160.0f, 44.0f});
    button_->set_focus_mode(engine::FocusMode::None);
    button_->set_disabled(true);
    button_->pressed.connect(this, [this] { on_button_pressed(); });
    init();
}

void ConfirmPop::enter_tree() {
    Pop::enter_tree();
    init();
}

void ConfirmPop::set_title(std::string key) {
    title_ = std::move(key);
    fill_later();
}

void ConfirmPop::set_button_text(std::string key) {
    button_text_ = std::move(key);
    fill_later();
}

void ConfirmPop::set_message(std::string text) {
    message_ = std::move(text);
    fill_later();
}

void ConfirmPop::fill_later() {
    if (fill_queued_) return;
    fill_queued_ = true;
    engine::Weak<ConfirmPop> self(this);
    engine::call_deferred([self] {
        if (ConfirmPop* p = self.get()) {
            p->fill_queued_ = false;
            p->init();
        }
    });
}

void ConfirmPop::init() {
    title_label()->set_text(title_);
    button_->set_text(button_text_);
    // Callers give a key or a message they built from translated parts.
    const std::string text = engine::translations().tr_shown(message_);
    message_label_->set_text(center ? Util::center(text) : text);
}

void ConfirmPop::show_over() {
    Pop::show_over();
    button_->set_disabled(false);
}

void ConfirmPop::on_button_pressed() {
    if (!is_visible() || button_->disabled()) return;
    button_->set_disabled(true);
    on_confirm.emit();
    hide_pop();
}

}  // namespace game
