/*
 * Offers one button that brings in a save text and passes it on through import_save without
 * inspecting it. show_import() sets the captions for the platform and opens the popup; take_text()
 * then reads the clipboard directly or, on the web, starts the supplied picker, whose answer
 * arrives through a callback.
 */
#include "game/ui/clipboard_pop.hpp"

#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "game/core/log.hpp"
#include "game/core/util.hpp"

namespace game {

ClipboardPop::ClipboardPop() : Pop("ClipboardPop") {
    auto* row = content()->make_child<engine::HBoxContainer>("Buttons");
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    row->set_mouse_filter(engine::MouseFilter::Ignore);
    button_ = row->make_child<engine::Button>("IMPORT_FROM_CLIPBOARD", "Take");
    button_->set_custom_minimum_size({260.0f, 48.0f});
    button_->set_focus_mode(engine::FocusMode::None);
    button_->pressed.connect(this, [this] { take_text(); });
}

void ClipboardPop::show_import() {
    title_label()->set_text("IMPORT");
    button_->set_text(Util::is_web() ? "IMPORT_FROM_FILE" : "IMPORT_FROM_CLIPBOARD");
    pop();
}

void ClipboardPop::take_text() {
    if (!Util::is_web()) {
        import_save.emit(engine::os().clipboard_get());
        return;
    }
    if (!file_picker) {
        log::print("import: this page offers no file picker");
        return;
    }
    // The picker may answer after the popup is gone, so the callback holds a weak handle and drops
    // the text in that case.
    engine::Weak<ClipboardPop> self(this);
    file_picker([self](std::string text) {
        if (ClipboardPop* p = self.get()) p->import_save.emit(text);
    });
}

}  // namespace game
