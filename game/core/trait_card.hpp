#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/core/choice_record.hpp"

namespace game {

class Hero;
class SkillBoosts;

// The card of one trait: its level, its effect with the numbers of the level shown, its
// combinations and its conflicts, for the level-up offer and the trait lists.
class TraitCard {
public:
    // hero may be none. title_first puts the name above the level; show_next shows the level
    // the hero would reach (capped at the trait's maximum). An unknown key gives a card naming
    // the key.
    static ChoiceRecord boost_info(const SkillBoosts& table, const Hero* hero, std::string_view key,
                                   bool title_first = false, bool show_next = true);
    static std::vector<ChoiceRecord> create_boost_choices(const SkillBoosts& table, const Hero* hero,
                                                          const std::vector<std::string>& keys);
    // The translated descriptions and effect texts the cards would leave with a placeholder
    // unfilled (more than one "%s", or a directive other than "%s" and "%%"): one line per text,
    // naming the trait.
    static std::vector<std::string> check_texts(const SkillBoosts& table);
};

}  // namespace game
