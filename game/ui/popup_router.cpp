/*
 * Answers a request by choosing a popup, filling it and opening it. Card offers work out an
 * automatic flag and a card index and then go through show_choice_popup; other screens are found
 * by key in screens_, so set_screen has to run before open can succeed. The router holds plain
 * pointers to popups it does not own, and they must stay alive for as long as it is used.
 */
#include "game/ui/popup_router.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/card.hpp"
#include "game/ui/change_log.hpp"
#include "game/ui/change_log_pop.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/credits_pop.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/terms_pop.hpp"
#include "game/ui/ui_text.hpp"

namespace game {

// ---- Card offers ---------------------------------------------------------------------------------

void PopupRouter::show_choice_popup(Choices* popup, std::string_view title, const std::vector<ChoiceRecord>& cards,
                                    bool automatic, int index) {
    // The popup is reused between offers, so the flag is written each time, and before show_cards,
    // which would otherwise run with the last offer's value.
    popup->run_auto = automatic;
    popup->show_cards(title, cards, index);
}

bool PopupRouter::show_trait_choices(std::string_view hero_name, const std::vector<std::string>& choices,
                                     const std::vector<ChoiceRecord>& cards) {
    // The hero keeps the point and offers it again later.
    if (!p_.layer->showing().empty() || cards.size() < static_cast<std::size_t>(Choices::CARDS)) return false;
    // The pick is a trait key, but the popup wants a position. With choices {a, b, c} and pick b
    // the index is 1, which fits the cards because they come one per trait in the same order. No
    // pick, or one outside the list, leaves -1.
    int index = -1;
    if (auto pick = svc().skill_boosts.choose_boost(choices)) {
        auto it = std::find(choices.begin(), choices.end(), *pick);
        if (it != choices.end()) index = static_cast<int>(it - choices.begin());
    }
    Global& hub = svc().global;
    // An automatic pick needs two switches: the general auto_choose and the offer's own, here
    // auto_boost.
    show_choice_popup(p_.boost, tr_format("CHOOSE_TRAIT", {std::string(hero_name)}), cards,
                      hub.auto_choose && hub.auto_boost, index);
    return p_.boost->is_visible();
}

bool PopupRouter::show_trait_choices(Hero& hero, const std::vector<std::string>& choices) {
    // Tested here as well as in the overload below, so that no cards are built for an offer that
    // would be refused.
    if (!p_.layer->showing().empty()) return false;
    return show_trait_choices(hero.character_name(), choices, svc().global.create_boost_choices(&hero, choices));
}

void PopupRouter::show_wave_choices(const std::vector<ChoiceRecord>& choices, int index) {
    Global& hub = svc().global;
    show_choice_popup(p_.wave, engine::tr("CHOOSE_WAVE_COMPLETE_REWARD"), choices, hub.auto_choose && hub.auto_reward,
                      index);
}

void PopupRouter::show_hero_choices(const std::vector<ChoiceRecord>& choices) {
    Global& hub = svc().global;
    p_.hero->set_show_refresh(svc().difficulty.refresh_hero > 0);
    // Each hero card wears the frame of the hero's rarity.
    for (int i = 0; i < Choices::CARDS && i < static_cast<int>(choices.size()); ++i) {
        const std::string& hero = choices[static_cast<std::size_t>(i)].key;
        // Only cards that receive a choice are touched: with two choices, cards 0 and 1 change and
        // a later card keeps the face it had.
        p_.hero->card(i)->set_face(Card::face_of_tier(svc().heroes.tier(hero).name));
    }
    show_choice_popup(p_.hero, engine::tr("CHOOSE_A_NEW_HERO"), choices, hub.auto_choose && hub.auto_hero, -1);
}

void PopupRouter::show_relic_choices(const std::vector<ChoiceRecord>& choices) {
    Global& hub = svc().global;
    show_choice_popup(p_.relic, engine::tr("CHOOSE_A_RELIC"), choices, hub.auto_choose && hub.auto_relics, -1);
}

void PopupRouter::show_terms() {
    p_.terms->set_message(tr_format(C::TERMS_AND_POLICY, {std::string(C::TERMS), std::string(C::POLICY)}));
    p_.terms->show_plain();
}

// ---- Screens --------------------------------------------------------------------------------------

void PopupRouter::set_screen(std::string_view key, Pop* popup) {
    // Registering a key again replaces its popup; a null popup makes the key read as unregistered.
    screens_[std::string(key)] = popup;
    // The dice game keeps the backdrop as it is.
    if (key == "WISH_POOL" && popup) p_.layer->add_blur_ignore(popup);
}

Pop* PopupRouter::screen(std::string_view key) const {
    auto it = screens_.find(key);
    return it == screens_.end() ? nullptr : it->second;
}

bool PopupRouter::open(std::string_view key) {
    Pop* p = screen(key);
    if (!p) return false;
    p->pop();
    return true;
}

void PopupRouter::open_extra(std::string_view key) {
    // In a battle the whole request is dropped, so the building popup stays open too.
    if (svc().global.in_battle) return;
    if (key == "ACHIEVEMENT") svc().test.p(key);
    else (void)open(key);
    if (building_popup_) building_popup_->hide();
}

void PopupRouter::show_hero(std::string_view key, const std::function<void(const std::string&)>& prepare) {
    // Owned is what the roster holds, not who stands on the castle in a battle.
    if (!svc().heroes.unlocked(key)) {
        svc().global.show_info("Locked", tr_format("Summon Heroes To Unlock %s", {svc().heroes.show_name(key)}));
        return;
    }
    // Runs before the screen opens, and not at all for a locked hero; an empty function is
    // allowed.
    if (prepare) prepare(std::string(key));
    (void)open("HERO");
}

void PopupRouter::show_saves() { p_.saves->pop(); }

void PopupRouter::show_change_log() {
    if (!ChangeLog::empty()) p_.change_log->pop();
}

void PopupRouter::show_credits() { p_.credits->pop(); }

}  // namespace game
