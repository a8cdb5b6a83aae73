#pragma once
#include <functional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/panel.hpp"
#include "game/core/save_exporter.hpp"
#include "game/core/save_json.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// One save slot on the save-slot screen: its number and last save time, and the buttons to
// play it (a new game or continue), delete it, export it as text and import a text into it.
class SaveManagementItem : public engine::Panel {
public:
    static constexpr std::string_view WARNING = "DANGEROUS_ACTION";
    static constexpr std::string_view TEMP = "temp";
    static constexpr std::string_view DATE_FORMAT = "%Y-%m-%d %H:%M:%S";

    // Asks the player to confirm `message` (rich text); `action` runs on confirmation.
    using Ask = std::function<void(const std::string& message, std::function<void()> action)>;

    explicit SaveManagementItem(int id);

    const int id;
    // The slot file's name in the user data folder ("s_" and the id).
    const std::string save_path;
    // The slot as read from its file: empty when the file is missing or unreadable.
    Json save = Json::object();
    std::string import_text;
    SaveExporter exporter;
    // The screen's confirmation.
    Ask ask;

    engine::Signal<> save_current;               // write the current slot before leaving it
    engine::Signal<const std::string&> message;  // show this text in the screen's hint
    engine::Signal<> click_import;               // the player began an import

    // Reads the slot file and shows it.
    void init();
    void display();
    bool empty() const { return save.empty(); }
    bool is_current() const;

    // The buttons' work.
    void on_first_pressed();
    void on_delete_pressed();
    void on_export_pressed();
    void on_import_pressed();
    // The text the clipboard popup handed over: an empty slot imports at once, a used one asks.
    void receive_import(const std::string& text);
    void import_now();

    // The confirmation's three lines for a warning key.
    std::string warning_text(std::string_view warning) const;
    // The slot's last save as local date and time; "EMPTY" for none.
    std::string time_text() const;

    engine::Label* slot_label() const { return slot_label_; }
    engine::Label* time_label() const { return time_label_; }
    engine::Button* first_button() const { return first_; }
    engine::Button* delete_button() const { return delete_; }
    engine::Button* export_button() const { return export_; }
    engine::Button* import_button() const { return import_; }

private:
    // Makes this slot the working save and reloads the game in it; with leave_current the slot
    // being left is written first.
    void start_slot(bool leave_current);
    void delete_now();

    engine::Label* slot_label_ = nullptr;
    engine::Label* time_label_ = nullptr;
    engine::Button* first_ = nullptr;
    engine::Button* delete_ = nullptr;
    engine::Button* export_ = nullptr;
    engine::Button* import_ = nullptr;
};

}  // namespace game
