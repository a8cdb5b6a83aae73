#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/choice_record.hpp"

namespace game {

class ChangeLogPop;
class Choices;
class CreditsPop;
class Hero;
class Pop;
class PopupLayer;
class SaveManagement;
class TermsPop;

// Which popup opens for which request: the four card offers (traits, wave rewards, heroes,
// relics) with their automatic picks, and the screens registered by key (settings, hero, bag,
// the buildings' extra buttons...), the save slots, the change log and the credits. The HUD owns
// the popups; the router only decides and opens.
class PopupRouter {
public:
    struct Popups {
        PopupLayer* layer = nullptr;
        Choices* boost = nullptr;
        Choices* wave = nullptr;
        Choices* hero = nullptr;
        Choices* relic = nullptr;
        TermsPop* terms = nullptr;
        SaveManagement* saves = nullptr;
        ChangeLogPop* change_log = nullptr;
        CreditsPop* credits = nullptr;
    };

    explicit PopupRouter(Popups popups) : p_(popups) {}

    // ---- Card offers ----------------------------------------------------------------------------
    static void show_choice_popup(Choices* popup, std::string_view title, const std::vector<ChoiceRecord>& cards,
                                  bool automatic, int index);
    // hero_name: the hero's shown name; choices: its trait keys; cards: one record per trait.
    // False when the offer was not shown (another popup is open, or the cards are too few).
    bool show_trait_choices(std::string_view hero_name, const std::vector<std::string>& choices,
                            const std::vector<ChoiceRecord>& cards);
    bool show_trait_choices(Hero& hero, const std::vector<std::string>& choices);
    void show_wave_choices(const std::vector<ChoiceRecord>& choices, int index);
    void show_hero_choices(const std::vector<ChoiceRecord>& choices);
    void show_relic_choices(const std::vector<ChoiceRecord>& choices);
    void show_terms();

    // ---- Screens ----------------------------------------------------------------------------------
    void set_screen(std::string_view key, Pop* popup);
    // The screen registered under `key`, or null.
    Pop* screen(std::string_view key) const;
    // Opens the screen registered under `key`; false when there is none.
    bool open(std::string_view key);
    void set_building_popup(Pop* popup) { building_popup_ = popup; }
    // A building popup's extra button: its screen opens (never during a battle) in place of the
    // building popup.
    void open_extra(std::string_view key);
    // The hero screen for an owned hero, filled by `prepare` first; a locked hero gets a note.
    void show_hero(std::string_view key, const std::function<void(const std::string&)>& prepare);
    void show_saves();
    // Nothing while the change log is empty.
    void show_change_log();
    void show_credits();

private:
    Popups p_;
    Pop* building_popup_ = nullptr;
    std::map<std::string, Pop*, std::less<>> screens_;
};

}  // namespace game
