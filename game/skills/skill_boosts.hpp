#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "game/skills/trait_table.hpp"

namespace game {

// A skill's traits: key -> level.
using TraitLevels = std::map<std::string, int, std::less<>>;
// Extra levels that owned traits feed into others: key -> levels.
using TraitBonus = std::map<std::string, double, std::less<>>;

// What a load check of the trait table found. Errors are data that breaks play (a missing row, a
// chance that can reach 1); warnings are data that falls back quietly (a bad tint).
struct TraitTableCheck {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The trait table and the one formula every trait number comes from. Loaded once when the service
// starts; never changes afterwards.
class SkillBoosts {
public:
    static constexpr double DEFAULT_REBOUNCE_RANGE = 150.0;
    // Trait icons, under the resource root: PATH + icon + ".png".
    static constexpr std::string_view PATH = "boosts/";
    static constexpr std::string_view ALWAYS_HAS_EFFECT = "time_control";
    static constexpr std::array<std::string_view, 6> CAN_RESISTANCE = {"knock_back", "slow",  "freeze",
                                                                       "paralyze",   "blind", "stun"};
    static constexpr std::array<std::string_view, 2> CAN_APPLY_TO_WALL = {"burn", "curse"};
    // The columns load_csv splits into lists of keys.
    static constexpr std::array<std::string_view, 3> LIST_COLUMNS = {"maxed_q_skills", "conflicts", "combinations"};

    // Loads the shipped table and logs what its load check finds.
    SkillBoosts();
    // A given table, unchecked (tests, tools).
    explicit SkillBoosts(TraitTable table);

    const TraitTable& all() const { return table_; }
    // The row of a key, or nullptr: for callers that must skip keys without a row.
    const SkillBoostRow* row(std::string_view key) const { return table_.find(key); }

    // The trait's value: own level capped at "max", plus the additional levels after the cap.
    // A key without a row is 0.
    double value(std::string_view type, int level, double additional_level = 0.0) const;
    static double value(const SkillBoostRow& row, int level, double additional_level = 0.0);
    // The extra levels each key of `boosts` feeds into the keys its row lists (a key listed twice
    // is fed twice). What a key receives is not passed on.
    TraitBonus combinations(const TraitLevels& boosts) const;
    bool maxed(std::string_view type, const TraitLevels& boosts) const;
    bool infinite(std::string_view key) const;

    // Resource path of the trait's icon, "" without one.
    std::string icon(std::string_view key) const;
    // Translation key of the shown name.
    std::string boost_name(std::string_view key) const;
    engine::Color boost_color(std::string_view key) const;
    // 100 for an unlimited trait, else by tier: rare 2, epic 4, legendary 8, anything else 1.
    int weight(std::string_view key) const;
    // True when a sorts before b: by weight, then by untranslated name key, case-sensitively.
    bool sort_boosts(std::string_view a, std::string_view b) const;
    // Not listed in the codex or a hero's trait list (hidden rows, and rows hidden until the first
    // ascension outside test mode).
    bool hide_in_dict(std::string_view key) const;
    // One of the keys, uniformly; nothing for an empty list.
    std::optional<std::string> choose_boost(const std::vector<std::string>& available_boosts) const;

    // The load check: every named key has a row (one error listing the missing ones), factors start
    // at 1, "repeat_cast" can never reach a chance of 1 (`base_repeat` is the highest chance a
    // catalogue row starts with), every key a row feeds or waits to be maxed is a row (an error
    // naming both keys; a stray key in "conflicts" or "q_skills" is a warning), and tints read as
    // colours.
    static TraitTableCheck check(const TraitTable& table, std::span<const std::string> named_keys,
                                 double base_repeat = 0.0);

    // Key with underscores as blanks and each word capitalised: "move_speed" -> "Move Speed".
    static std::string capitalized(std::string_view key);

private:
    TraitTable table_;
};

}  // namespace game
