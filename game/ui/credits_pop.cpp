/*
 * Builds one rich-text string from the credit tables and shows it in a scrolling label, where a
 * clicked link passes its target on to be opened. The string is made once, in the constructor,
 * with the translations in force at that moment. Opening the popup only sets the title again, and
 * each change of visibility switches the label's mouse filter.
 */
#include "game/ui/credits_pop.hpp"

#include <algorithm>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/constants.hpp"
#include "game/progression/screen_text.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/credits.hpp"

namespace game {

CreditsPop::CreditsPop() : Pop("CreditsPop") {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    text_ = content()->make_child<engine::RichTextLabel>("", "Text");
    text_->set_custom_minimum_size({600.0f, 400.0f});
    text_->set_v_size_flags(engine::kSizeExpandFill);
    text_->set_scroll_active(true);
    // The targets are the game's own texts, and the browser opens only web addresses.
    text_->meta_clicked.connect(this, [](const std::string& target) { engine::os().open_url(target); });
    text_->set_text(credits_text());
    // Sets the mouse filter for the starting state. It has to follow the creation of text_, which
    // the override dereferences; a call made while Pop's constructor runs reaches Pop's own
    // version instead.
    visible_changed();
}

void CreditsPop::pop() {
    if (changing()) return;
    title_label()->set_text("CREDITS");
    Pop::pop();
}

void CreditsPop::visible_changed() {
    Pop::visible_changed();
    // A hidden popup's scrolling area must not take the wheel from the screen under it.
    text_->set_mouse_filter(is_visible() ? engine::MouseFilter::Stop : engine::MouseFilter::Ignore);
}

std::string CreditsPop::link(std::string_view label, std::string_view target) {
    // Only the label is escaped, so brackets in it show as text. The target goes in as it is and
    // must hold no "]", which would end the tag early.
    return "[i][url=" + std::string(target) + "]" + engine::escape_bbcode(label) + "[/url][/i]";
}

std::string CreditsPop::credits_text() { return credits_text(Credits::SPECIAL(), Credits::ALL()); }

std::string CreditsPop::credits_text(const std::vector<Credits::Entry>& special, const std::vector<Credits::Entry>& all) {
    std::string t = "[center]\n";
    t += ScreenText::format(engine::tr("THANK_ALL"),
                            {link(C::CHAT_NAME, C::CHAT_LINK), link(C::FORUM_NAME, C::FORUM_LINK)});
    t += "\n\n" + engine::tr("SPECIAL_THANKS");
    // The name is capitalised before link() escapes it, so capitalized() sees the plain name and
    // not escape codes.
    for (const Credits::Entry& e : special)
        t += "\n" + link(SkillBoosts::capitalized(e.name), e.link) + " · " + engine::escape_bbcode(e.licence);
    t += "\n\n" + engine::tr("BIG_THANKS");
    // A copy, since the table is shared and const. By character code "DejaVu Fonts" comes before
    // "game-icons.net contributors", as "D" is lower than "g".
    std::vector<Credits::Entry> artists = all;
    // Plain character-code order: capitals before small letters.
    std::stable_sort(artists.begin(), artists.end(),
                     [](const Credits::Entry& a, const Credits::Entry& b) { return a.name < b.name; });
    for (const Credits::Entry& e : artists) t += "\n" + link(e.name, e.link) + " · " + engine::escape_bbcode(e.licence);
    t += "\n\n[/center]";
    return t;
}

}  // namespace game
