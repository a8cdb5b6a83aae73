/*
 * Builds the text and picture of a trait's choice card from its row in the boost table.
 * boost_info() first settles the level to show, asks the table for the value at that level, and
 * puts that number into the translated description. Combination rows add a line for each distinct
 * target they find, and conflicts are listed at the end. The picture comes from the table or,
 * failing that, from the hero's skill. check_texts() goes through the same translated texts
 * beforehand and collects the ones a card could not fill.
 */
#include "game/core/trait_card.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {

std::string num(double v) {
    // Without services there is no hub to ask for its number format, so the plain formatter is
    // used.
    return has_services() ? svc().global.number(v, false) : Util::number(v, false);
}

std::string whole(double v) { return engine::format_text("%d", {static_cast<std::int64_t>(std::llround(v))}); }

// The translated text with its keyword links put in and its number highlighted.
std::string linked(const SkillBoostRow& row, std::string_view key) {
    std::string text = engine::tr(key);
    const auto put = [&](std::string_view tag, const std::string& meta) {
        if (meta.empty()) return;
        const std::string link = Util::meta(engine::tr(meta), meta);
        // The search resumes behind the inserted link, so a tag inside the link's own text is not
        // replaced again and the loop ends.
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + link.size()))
            text.replace(at, tag.size(), link);
    };
    put("{meta1}", row.meta1);
    put("{meta2}", row.meta2);
    return Util::bold_number(text);
}

bool has_placeholder(std::string_view text) { return text.find("%s") != std::string_view::npos; }

// A text with the card's number in its "%s"; a per-cent sign that is no placeholder ("by 10%")
// is part of the text and stays as it is.
std::string filled(const std::string& text, double v) {
    return has_placeholder(text) ? engine::format_text(text, {num(v)}) : text;
}

// A directive other than "%s" or "%%": a card never fills it.
bool has_other_directive(std::string_view text) {
    // The bounds test lets the scan run past the last character, as with a text ending in "10%",
    // and simply find no match.
    const auto is = [&](std::size_t i, std::string_view set) { return i < text.size() && set.find(text[i]) != set.npos; };
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        std::size_t i = at + 1;
        if (is(i, "%")) {
            // Stepping onto the second sign of "%%" makes the loop continue behind it; otherwise
            // "%%d" would be taken for the directive "%d".
            at = i;
            continue;
        }
        while (is(i, "-+0")) ++i;
        while (is(i, "0123456789")) ++i;
        if (is(i, ".")) {
            ++i;
            while (is(i, "0123456789")) ++i;
        }
        // "by 10%." is a plain per-cent sign; "%d" or "%.2f" a directive.
        if (is(i, "dicfxX")) return true;
    }
    return false;
}

std::string coloured_name(const SkillBoosts& table, std::string_view key) {
    std::string shown = table.boost_name(key);
    if (shown.empty()) shown = std::string(key);
    const std::string name = engine::tr(shown);
    return Util::white_bold(Util::add_color(name, std::nullopt, table.boost_color(key)));
}

const Skill* skill_of(const Hero* hero) { return hero ? hero->skill : nullptr; }

}  // namespace

ChoiceRecord TraitCard::boost_info(const SkillBoosts& table, const Hero* hero, std::string_view key, bool title_first,
                                   bool show_next) {
    ChoiceRecord card;
    card.key = std::string(key);
    const SkillBoostRow* row = table.row(key);
    if (!row) {
        // An unknown key still yields a card, with the bare key as its text and no picture chosen.
        card.info = Util::white_bold(std::string(key));
        return card;
    }
    const bool endless = row->infinite();
    const Skill* skill = skill_of(hero);
    // Without a hero the card shows the trait at its full level, or at level 1 when it is endless.
    // With a hero it shows the level the skill holds, and 0 if the skill is absent or lacks the
    // trait.
    int level = endless ? 1 : static_cast<int>(row->max);
    if (hero) {
        level = 0;
        if (skill)
            if (auto it = skill->boosts().find(key); it != skill->boosts().end()) level = it->second;
    }
    if (show_next) ++level;
    // The cap follows the increment, so a trait at 5 of 5 asked for its next level stays at 5 and
    // reads "Lv.5/5(MAX)", and the value below is taken at 5 too.
    if (!endless && level > row->max) level = static_cast<int>(row->max);

    const std::string level_text = "Lv." + whole(level) + (endless ? std::string("/INF") : "/" + whole(row->max)) +
                                   (!endless && level == static_cast<int>(row->max) ? "(MAX)" : "");
    const std::string name = coloured_name(table, key);
    std::string info = title_first ? name + "\n" + level_text : level_text + " " + name;

    const std::string description = row->description.empty() ? std::string() : linked(*row, row->description);
    if (!description.empty()) info += "\n";
    const double v = table.value(key, level);
    // Percentage rows hold fractions, so 0.15 is shown as 15; v itself stays unscaled for the
    // combinations.
    const double shown_v = row->percentage ? v * 100.0 : v;
    if (!row->combinations.empty()) {
        // A combination row's own description may hold the trait's number too.
        info += filled(description, shown_v);
        // Repeated targets are merged into one line with a count, in order of first appearance: a,
        // b, a becomes a twice and b once. A sorted map would lose that order.
        std::vector<std::pair<std::string, int>> counted;
        for (const std::string& c : row->combinations) {
            auto it = std::find_if(counted.begin(), counted.end(), [&](const auto& p) { return p.first == c; });
            if (it == counted.end()) counted.emplace_back(c, 1);
            else ++it->second;
        }
        for (const auto& [target, count] : counted) {
            const SkillBoostRow* other = table.row(target);
            if (!other) continue;
            // The trait's raw value times the count is passed on, so 0.1 for a target named twice
            // goes in as 0.2. Whether the result is shown as a percentage depends on the target's
            // row, not on this one.
            double value = table.value(target, 0, v * count);
            if (other->percentage) value *= 100.0;
            info += "\n" + filled(linked(*other, other->effect), value);
        }
    } else {
        info += filled(description, shown_v);
    }
    if (key == SkillFactory::UNLOCK_SUPER && hero) info += "\n" + coloured_name(table, hero->super_attack);
    if (!row->conflicts.empty()) {
        info += "\n\n" + engine::tr("CONFLICTS");
        for (const std::string& c : row->conflicts) info += "\n" + coloured_name(table, c);
    }
    card.info = std::move(info);

    // An icon in the table takes precedence, and the skill's tint and recolouring are then left
    // out. They belong to the skill's own picture, which is used only when the table names none.
    if (const std::string icon = table.icon(key); !icon.empty()) {
        card.texture = engine::textures().load(icon);
    } else if (skill) {
        // A skill without a recipe leaves the picture fields as the record was created.
        if (const SkillRecipe* recipe = SkillFactory::find(skill->skill_name)) {
            if (!recipe->icon.empty()) card.texture = engine::textures().load("art/cut_icons/" + recipe->icon + ".png");
            card.modulate = recipe->tint.value_or(engine::colors::kWhite);
            if (recipe->change_color)
                card.recolor = ChoiceRecord::Recolor{recipe->change_color->min, recipe->change_color->max,
                                                     recipe->change_color->color};
        }
    }
    return card;
}

std::vector<ChoiceRecord> TraitCard::create_boost_choices(const SkillBoosts& table, const Hero* hero,
                                                          const std::vector<std::string>& keys) {
    std::vector<ChoiceRecord> out;
    out.reserve(keys.size());
    // Unknown keys get a card as well, so the result has one card per key and an index in one list
    // fits the other.
    for (const std::string& key : keys) out.push_back(boost_info(table, hero, key));
    return out;
}

std::vector<std::string> TraitCard::check_texts(const SkillBoosts& table) {
    std::vector<std::string> problems;
    const auto check = [&](const SkillBoostRow& row, std::string_view column, const std::string& key) {
        if (key.empty()) return;
        const std::string text = engine::tr(key);
        std::string error;
        // This trial run with a sample value takes the same choice as filled(): only a text with
        // "%s" is formatted. The formatted text is dropped, as only the error matters.
        if (has_placeholder(text)) (void)engine::format_text(text, {std::string("1")}, error);
        else if (has_other_directive(text)) error = "a placeholder other than %s, which the card leaves unfilled";
        // The message names the trait, the column and the text key, so the faulty translation can
        // be found from it.
        if (!error.empty()) problems.push_back("trait '" + row.key + "' " + std::string(column) + " '" + key + "': " + error);
    };
    for (const SkillBoostRow& row : table.all().rows()) {
        check(row, "description", row.description);
        if (!row.effect.empty()) check(row, "effect", row.effect);
    }
    return problems;
}

}  // namespace game
