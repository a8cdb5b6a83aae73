#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class PopupMenu;
class RichTextLabel;
}  // namespace engine

namespace game {

// The offer of the next timeline: what it keeps and unlocks, the sins that will wait in it
// (after a new world the player may swap them for others), a save export, and the start of the
// ascension's cut-scene.
class AscensionPop : public Pop {
public:
    explicit AscensionPop(std::string name = "AscensionPop");

    void pop() override;

    int next_ascension() const { return next_ascension_; }
    // The sins proposed for the next timeline in the order of its difficulties; an entry may be
    // tbd(), a place still to fill.
    const std::vector<std::string>& current_bosses() const { return current_bosses_; }
    // The placeholder of a place without a sin.
    static std::string tbd();

    // A click on a sin's name in the text.
    void on_meta(const std::string& key);
    // An entry of the open boss menu, by its index.
    void on_menu(int index);
    void on_start();
    void on_export();

    engine::RichTextLabel* text() const { return text_; }
    engine::Button* start_button() const { return start_; }
    engine::Button* export_button() const { return export_; }
    engine::PopupMenu* boss_menu() const { return boss_menu_; }
    // The entries behind the open boss menu (sins, then tbd()).
    const std::vector<std::string>& menu_list() const { return menu_list_; }

    engine::Signal<> ascension;

private:
    void show_text();
    void check_start();

    int next_ascension_ = 1;
    std::vector<std::string> current_bosses_;
    std::string clicked_;
    std::vector<std::string> menu_list_;
    engine::RichTextLabel* text_ = nullptr;
    engine::Button* start_ = nullptr;
    engine::Button* export_ = nullptr;
    engine::PopupMenu* boss_menu_ = nullptr;
};

}  // namespace game
