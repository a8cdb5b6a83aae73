/*
 * Fills one popup with a hero's traits in two ways: show_info lists what a hero in play has
 * learned, ban_boosts lists all traits of a hero key with a ban toggle on each. Both call
 * show_title first, which stores the hero key and empties the list, then add sorted rows, then ask
 * for the popup to open through a deferred call. Toggles write back to Heroes under the stored
 * key.
 */
#include "game/progression/hero_boosts.hpp"

#include <algorithm>

#include "engine/core/message_queue.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/status.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/signals.hpp"
#include "game/core/util.hpp"
#include "game/progression/hero_boost_item.hpp"
#include "game/progression/screen_text.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {

HeroBoosts::HeroBoosts(std::string name) : Pop(std::move(name)) {
    title_ = content()->make_child<engine::RichTextLabel>("", "Heading");
    title_->set_fit_content(true);
    scroll_ = content()->make_child<engine::ScrollContainer>("Scroll");
    scroll_->set_custom_minimum_size({620.0f, 420.0f});
    list_ = scroll_->make_child<engine::VBoxContainer>("List");
    list_->set_h_size_flags(engine::kSizeExpandFill);
}

ChoiceRecord HeroBoosts::trait_card(const Hero* hero, std::string_view trait, bool show_next) {
    return svc().global.boost_info(hero, trait, false, show_next);
}

// Children of another type are skipped. The list owns the rows, so the pointers should not be kept
// past the next show_title, which clears them.
std::vector<HeroBoostItem*> HeroBoosts::rows() const {
    std::vector<HeroBoostItem*> out;
    for (std::size_t i = 0; i < list_->child_count(); ++i)
        if (auto* r = dynamic_cast<HeroBoostItem*>(list_->child(i))) out.push_back(r);
    return out;
}

void HeroBoosts::show_title(std::string_view key) {
    hero_key_ = std::string(key);
    // The scroll container is reused, so without this a new hero's list would open at the offset
    // left by the previous one.
    scroll_->scroll_to({0.0f, 0.0f});
    const Heroes& heroes = svc().heroes;
    std::string skill_color_name = heroes.skill_name(key);
    const SkillRecipe* skill = heroes.skill(key);
    const SkillAttributeValue* elements = skill ? skill->attribute("elements") : nullptr;
    // The attribute can hold other types, so the name is coloured only when it is a non-empty list
    // of ints. The first element decides: {2, 5} colours the skill name by element 2. Otherwise
    // the plain name stays.
    if (const auto* list = elements ? std::get_if<std::vector<int>>(elements) : nullptr; list && !list->empty())
        skill_color_name = Util::element_color(list->front(), skill_color_name);
    title_->set_text(Util::add_color(heroes.show_name(key), std::nullopt, heroes.tier_color(key)) + Util::right(" " + skill_color_name));
    Util::clear_children(list_);
}

void HeroBoosts::open_next_frame() {
    // The popup may be destroyed before the deferred call runs; the weak handle then yields null
    // and nothing is opened.
    engine::Weak<HeroBoosts> self(this);
    engine::call_deferred([self] {
        if (HeroBoosts* p = self.get()) p->pop();
    });
}

void HeroBoosts::show_info(const Hero& hero) {
    show_title(hero.character_key);
    const SkillBoosts& traits = svc().skill_boosts;
    std::vector<std::pair<std::string, int>> levels;
    // Traits at level 0 and those hidden from the dictionary are left out. A hero without a skill
    // gives an empty list, and the popup still opens with its heading.
    if (hero.skill)
        for (const auto& [k, lv] : hero.skill->boosts())
            if (lv > 0 && !traits.hide_in_dict(k)) levels.emplace_back(k, lv);
    // Stable, so traits that sort_boosts ranks equal keep the order they were collected in.
    std::stable_sort(levels.begin(), levels.end(), [&](const auto& a, const auto& b) { return traits.sort_boosts(a.first, b.first); });
    for (const auto& [k, _] : levels) list_->make_child<HeroBoostItem>("Trait")->show_boost_info(trait_card(&hero, k, false), k);
    open_next_frame();
}

void HeroBoosts::ban_boosts(std::string_view key) {
    show_title(key);
    Heroes& heroes = svc().heroes;
    const SkillBoosts& traits = svc().skill_boosts;
    // Unlike show_info, this filters neither by level nor by hide_in_dict, so each trait Heroes
    // returns for the key gets a row.
    std::vector<std::string> all = heroes.all_boosts(key);
    std::stable_sort(all.begin(), all.end(), [&](const std::string& a, const std::string& b) { return traits.sort_boosts(a, b); });
    const std::vector<std::string>& banned = heroes.banned_traits(key);
    for (const std::string& k : all) {
        auto* row = list_->make_child<HeroBoostItem>("Trait");
        // There is no hero instance here, only a key, so the card is built with a null hero. The
        // last argument presses the toggle for traits already banned.
        row->show_boost_info(trait_card(nullptr, k, false), k, true, std::find(banned.begin(), banned.end(), k) != banned.end());
        // hero_key_ is read at the click. It matches the rows on screen because show_title
        // replaces the key and clears the old rows together.
        row->ban.connect(this, [this](const std::string& trait, bool on) { svc().heroes.ban_boost(hero_key_, trait, on); });
    }
    open_next_frame();
}

void HeroBoosts::do_hide_over() { svc().signals.hide_boosts_pop(); }

}  // namespace game
