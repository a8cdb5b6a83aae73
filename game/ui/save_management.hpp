#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/ui/pop.hpp"

namespace engine {
class Label;
}

namespace game {

class ClipboardPop;
class ConfirmPop;
class SaveManagementItem;

// The save-slot screen: one row per slot to switch between games, delete one, and move one
// between machines as text. Choosing, deleting the current slot and importing reload the game.
class SaveManagement : public Pop {
public:
    static constexpr int SLOT_COUNT = 4;

    SaveManagement();

    // Saves the game, makes the export folder when the game may write there, reads every slot,
    // opens and shows the general hint.
    void pop() override;
    // "EXPORT_HINT_1" and "IMPORT_HINT_2", and "IMPORT_HINT_3" in the web build.
    std::string general_hint() const;
    void show_hint(const std::string& text);

    const std::vector<SaveManagementItem*>& items() const { return items_; }
    SaveManagementItem* item(int id) const;
    engine::Label* hint() const { return hint_; }
    ConfirmPop* confirm() const { return confirm_; }
    ClipboardPop* clipboard() const { return clipboard_; }

private:
    void on_save_current();
    void on_click_import(SaveManagementItem* item);
    void on_import_save(const std::string& text);
    void ask(const std::string& message, std::function<void()> action);

    std::vector<SaveManagementItem*> items_;
    engine::Label* hint_ = nullptr;
    ConfirmPop* confirm_ = nullptr;
    ClipboardPop* clipboard_ = nullptr;
    std::function<void()> confirm_action_;
    engine::Weak<SaveManagementItem> import_target_;
};

}  // namespace game
