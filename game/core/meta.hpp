#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Maps a keyword of a link in the game's texts to the text that explains it: a translation key
// or, for a synergy team, a finished text.
class Meta {
public:
    static constexpr std::string_view DEFAULT = "default";
    static constexpr std::string_view MONSTER_BUFF = "monster buff";

    static constexpr std::array<std::pair<std::string_view, std::string_view>, 25> DICT = {{
        {"BURN", "BURN_TOOLTIP"},
        {"SLOW", "SLOW_META_DESP"},
        {"BLEEDING", "BLEEDING_TOOLTIP"},
        {"EXPLOSION", "EXPLOSION_TOOLTIP"},
        {"FREEZE", "FREEZE_TOOLTIP"},
        {"STUN", "STUN_TOOLTIP"},
        {"PARALYZE", "PARALYZE_TOOLTIP"},
        {"TIME_CONTROL", "TIME_CONTROL_TOOLTIP"},
        {"WET", "WET_TOOLTIP"},
        {"FRAGILE", "FRAGILE_TOOLTIP"},
        {"HEATED", "HEATED_TOOLTIP"},
        {"DARKNESS", "DARKNESS_TOOLTIP"},
        {"CURSE", "CURSE_TOOLTIP"},
        {"KNOCK_BACK", "KNOCK_BACK_TOOLTIP"},
        {"MARK", "MARK_TOOLTIP"},
        {"SUPER_ATTACK", "SUPER_ATTACK_TOOLTIP"},
        {"EMERGENCY_REPAIR", "EMERGENCY_REPAIR_TOOLTIP"},
        {"WALL_MAINTENANCE", "WALL_MAINTENANCE_TOOLTIP"},
        {"SPLIT", "SPLIT_TRAIT_TOOLTIP"},
        {"HIT_EFFECT", "HIT_EFFECT_TOOLTIP"},
        {"EFFECT", "EFFECT_TOOLTIP"},
        {"ELEMENT_ABSORB", "ELEMENT_ABSORB_TOOLTIP"},
        {"BALL_SPACE_TIME", "BALL_SPACE_TIME_INTRO"},
        {"GROUND", "GROUND_DESP"},
        {"FLOATING", "FLOATING_DESP"},
    }};

    // The synergy teams, served by the combat subsystem once it stands: whether a key names a
    // team, and the team's text with its heroes listed. Until set, no key is a team.
    struct Teams {
        std::function<bool(std::string_view)> is_team;
        std::function<std::string(std::string_view)> description;
    };
    void set_teams(Teams teams) { teams_ = std::move(teams); }

    // "monster buff": the monster-buff text of the key. Otherwise, in order: the keyword table,
    // a synergy team, a monster buff, nothing.
    std::string meta(std::string_view key, std::string_view type = DEFAULT) const;

private:
    Teams teams_;
};

}  // namespace game
