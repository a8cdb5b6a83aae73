/*
 * Builds the slot rows and the two popups they share, and carries requests between them. A row
 * emits a signal or calls ask; this screen remembers the pending action or target row until the
 * popup answers, then runs the action or hands the text to the row. There is one place for each,
 * so a newer request replaces an older one.
 */
#include "game/ui/save_management.hpp"

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/ui/clipboard_pop.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/save_management_item.hpp"

namespace game {

SaveManagement::SaveManagement() : Pop("SaveManagement") {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    auto* list = content()->make_child<engine::VBoxContainer>("Slots");
    list->add_theme_constant_override("separation", 8);
    list->set_mouse_filter(engine::MouseFilter::Ignore);
    // Ids run from 0 to 3, while the rows show id + 1.
    for (int id = 0; id < SLOT_COUNT; ++id) {
        auto* item = list->make_child<SaveManagementItem>(id);
        item->save_current.connect(this, [this] { on_save_current(); });
        item->message.connect(this, [this](const std::string& text) { show_hint(text); });
        engine::Weak<SaveManagementItem> weak(item);
        // The row is held weakly, so a click handled after it is gone does nothing.
        item->click_import.connect(this, [this, weak] {
            if (SaveManagementItem* i = weak.get()) on_click_import(i);
        });
        item->ask = [this](const std::string& message, std::function<void()> action) { ask(message, std::move(action)); };
        items_.push_back(item);
    }
    hint_ = content()->make_child<engine::Label>("", "Hint");
    hint_->set_auto_translate(false);  // texts arrive translated; a path or a name stays as it is
    hint_->set_autowrap(true);
    hint_->set_horizontal_alignment(engine::HAlign::Center);
    hint_->set_custom_minimum_size({600.0f, 0.0f});
    hint_->set_v_size_flags(engine::kSizeExpandFill);

    confirm_ = make_child<ConfirmPop>("SlotConfirm");
    confirm_->accept_cancel = true;  // the cancel key and a tap outside let the player back out
    confirm_->set_title("DANGEROUS_ACTION");
    confirm_->on_confirm.connect(this, [this] {
        // Taken first: the action may reload the whole game.
        std::function<void()> action = std::move(confirm_action_);
        // A moved-from function has an unspecified value, so it is cleared here; a second confirm
        // then finds nothing to run.
        confirm_action_ = nullptr;
        if (action) action();
    });
    clipboard_ = make_child<ClipboardPop>();
    clipboard_->import_save.connect(this, [this](const std::string& text) { on_import_save(text); });
}

SaveManagementItem* SaveManagement::item(int id) const {
    for (SaveManagementItem* i : items_)
        if (i->id == id) return i;
    return nullptr;
}

std::string SaveManagement::general_hint() const {
    std::string text = engine::tr("EXPORT_HINT_1") + "\n" + engine::tr("IMPORT_HINT_2");
    if (Util::is_web()) text += "\n" + engine::tr("IMPORT_HINT_3");
    return text;
}

void SaveManagement::show_hint(const std::string& text) { hint_->set_text(text); }

void SaveManagement::pop() {
    if (changing()) return;
    (void)svc().global.save_all();  // nothing before the game runs
    if (Util::request_save_permission() && !items_.empty()) (void)items_.front()->exporter.make_dir();
    // Read again at each opening, after the save above, so the rows do not show what they held
    // last time.
    for (SaveManagementItem* i : items_) i->init();
    title_label()->set_text("SAVE_MANAGEMENT");
    Pop::pop();
    // Set last, to replace any message an earlier action left.
    show_hint(general_hint());
}

// A row emits save_current before it loads its own slot, so save_slot still names the slot being
// left.
void SaveManagement::on_save_current() {
    SaveManagementItem* current = item(svc().global.save_slot);
    if (!current) return;
    if (!svc().saves.save_current()) log::error("the slot being left could not be written");
}

void SaveManagement::on_click_import(SaveManagementItem* target) {
    import_target_ = engine::Weak<SaveManagementItem>(target);
    clipboard_->show_import();
    show_hint(general_hint());
}

void SaveManagement::on_import_save(const std::string& text) {
    SaveManagementItem* target = import_target_.get();
    // Cleared so that text arriving without a new import click reaches no row.
    import_target_ = {};
    // Closed first, because receive_import may open the confirm popup when the slot holds a game.
    clipboard_->hide_pop();
    if (target) target->receive_import(text);
}

void SaveManagement::ask(const std::string& message, std::function<void()> action) {
    // Cancelling does not clear the stored action; overwriting it before the popup opens keeps it
    // matched to the message shown.
    confirm_action_ = std::move(action);
    confirm_->set_message(message);
    confirm_->init();
    confirm_->pop();
}

}  // namespace game
