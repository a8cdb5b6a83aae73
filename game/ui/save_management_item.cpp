#include "game/ui/save_management_item.hpp"

#include <cmath>
#include <ctime>

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/core/colors.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/ui/pop_look.hpp"

namespace game {

namespace {

// The last second that still has a four-digit year: a stored time past it is no real save time.
constexpr double kLastShownTime = 253402300799.0;

engine::Button* slot_button(engine::Control* parent, const char* name, const char* text) {
    auto* b = parent->make_child<engine::Button>(text, name);
    b->set_custom_minimum_size({112.0f, 40.0f});
    b->set_focus_mode(engine::FocusMode::None);
    return b;
}

}  // namespace

SaveManagementItem::SaveManagementItem(int slot)
    : engine::Panel("Slot" + std::to_string(slot)), id(slot), save_path(Saves::slot_name(slot)),
      exporter(svc().saves.settings()) {
    add_theme_stylebox_override("panel", engine::StyleBox::flat({0.0f, 0.0f, 0.0f, 0.22f}, 6.0f));
    set_custom_minimum_size({600.0f, 84.0f});
    auto* row = make_child<engine::HBoxContainer>("Row");
    row->set_anchors_preset(engine::LayoutPreset::FullRect);
    row->set_offset(engine::kSideLeft, 12.0f);
    row->set_offset(engine::kSideRight, -12.0f);
    row->add_theme_constant_override("separation", 8);
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    auto* texts = row->make_child<engine::VBoxContainer>("Texts");
    texts->set_h_size_flags(engine::kSizeExpandFill);
    texts->set_alignment(engine::BoxContainer::Alignment::Center);
    slot_label_ = texts->make_child<engine::Label>("", "SlotLabel");
    slot_label_->set_auto_translate(false);
    time_label_ = texts->make_child<engine::Label>("", "Time");
    time_label_->set_auto_translate(false);
    // A saved game's date and time break onto two lines rather than push the buttons past the
    // row's end.
    time_label_->set_autowrap(true);
    time_label_->set_modulate({1.0f, 1.0f, 1.0f, 0.75f});
    first_ = slot_button(row, "First", "NEW_GAME");
    delete_ = slot_button(row, "Delete", "DELETE");
    export_ = slot_button(row, "Export", "EXPORT");
    import_ = slot_button(row, "Import", "IMPORT");
    // The two that can overwrite a game stand out.
    delete_->set_modulate(Colors::HIGHTLIGHT_FONT);
    import_->set_modulate(Colors::HIGHTLIGHT_FONT);
    first_->pressed.connect(this, [this] { on_first_pressed(); });
    delete_->pressed.connect(this, [this] { on_delete_pressed(); });
    export_->pressed.connect(this, [this] { on_export_pressed(); });
    import_->pressed.connect(this, [this] { on_import_pressed(); });
    exporter.message.connect([this](const std::string& text) { message.emit(text); });
}

bool SaveManagementItem::is_current() const { return svc().global.save_slot == id; }

void SaveManagementItem::init() {
    svc().saves.finish_writes();  // the slot as the last save left it
    SaveFileRead read = Files::read_save(save_path, svc().saves.settings().save_key);
    // A damaged slot reads as empty here; playing it moves the damaged file aside first.
    if (read.state == SaveFileState::Unreadable) log::print("slot " + std::to_string(id + 1) + ": " + read.detail);
    save = read.state == SaveFileState::Ok ? std::move(read.value) : Json::object();
    display();
}

std::string SaveManagementItem::time_text() const {
    double when = 0.0;
    if (auto times = save.find(Times::SAVE_KEY); times != save.end() && times->is_object())
        if (auto t = times->find(Times::KEY); t != times->end() && t->is_number()) when = t->get<double>();
    if (!std::isfinite(when) || when <= 0.0 || when > kLastShownTime) return engine::tr("EMPTY");
    const std::time_t secs = static_cast<std::time_t>(when);
    std::tm local{};
    if (!localtime_r(&secs, &local)) return engine::tr("EMPTY");
    char text[32];
    std::strftime(text, sizeof text, DATE_FORMAT.data(), &local);
    return text;
}

void SaveManagementItem::display() {
    time_label_->set_text(time_text());
    first_->set_text(empty() ? "NEW_GAME" : "CONTINUE");
    delete_->set_disabled(empty());
    export_->set_disabled(empty());
    const std::string slot = engine::tr("SLOT") + " " + std::to_string(id + 1);
    first_->set_disabled(is_current());
    slot_label_->set_text(is_current() ? slot + "\n" + engine::tr("CURRENT") : slot);
}

void SaveManagementItem::on_first_pressed() {
    if (first_->disabled()) return;
    start_slot(true);
}

void SaveManagementItem::start_slot(bool leave_current) {
    if (leave_current) save_current.emit();
    if (!svc().saves.load_slot(save_path, id)) {
        // The working files could not be written: the game stays in the slot it is in.
        message.emit(engine::tr("NO_PERMISSION"));
        return;
    }
    svc().global.save_slot = id;
    svc().global.back_to_main(false);
}

std::string SaveManagementItem::warning_text(std::string_view warning) const {
    return "[color=#" + Colors::HIGHTLIGHT_FONT.to_argb_hex() + "][b]" + engine::tr(WARNING) + "[/b][/color]\n" +
           engine::tr(warning) + "\n[i]" + engine::tr("SLOT") + " " + std::to_string(id + 1) + "[/i]";
}

void SaveManagementItem::on_delete_pressed() {
    if (delete_->disabled() || !ask) return;
    engine::Weak<SaveManagementItem> self(this);
    ask(warning_text("DELETE_WARNING"), [self] {
        if (SaveManagementItem* item = self.get()) item->delete_now();
    });
}

void SaveManagementItem::delete_now() {
    const bool current = is_current();
    svc().saves.finish_writes();  // a queued write must not bring the file back
    Files::remove(save_path);
    save = Json::object();
    // The current slot restarts as a new game. Its state in memory is what was just deleted, so
    // it must not be written back first: the slot is loaded from its (now missing) file.
    if (current) start_slot(false);
    else display();
}

void SaveManagementItem::on_export_pressed() {
    if (export_->disabled()) return;
    (void)exporter.export_save(id, true);
}

void SaveManagementItem::on_import_pressed() { click_import.emit(); }

void SaveManagementItem::receive_import(const std::string& text) {
    import_text = text;
    if (empty()) {
        import_now();
        return;
    }
    if (!ask) return;
    engine::Weak<SaveManagementItem> self(this);
    ask(warning_text("IMPORT_WARNING"), [self] {
        if (SaveManagementItem* item = self.get()) item->import_now();
    });
}

void SaveManagementItem::import_now() {
    if (Util::request_save_permission()) (void)exporter.make_dir();
    // Writes the slot being left first when it is another one (the import into the current
    // slot replaces it), then the slot file, then makes it the working save.
    switch (svc().saves.import_into_slot(import_text, id)) {
        case SaveExporter::ImportResult::Ok:
            svc().global.save_slot = id;
            svc().global.back_to_main(false);
            return;
        case SaveExporter::ImportResult::Invalid:
            message.emit(engine::tr("INVALID_TO_IMPORT"));
            return;
        case SaveExporter::ImportResult::NoPermission:
            message.emit(engine::tr("NO_PERMISSION"));
            return;
    }
}

}  // namespace game
