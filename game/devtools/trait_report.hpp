#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/skills/skill_boosts.hpp"

namespace game {

// The balance sheet of the trait table, for the people tuning it: what every hero can be
// offered and what it is worth, what each super attack raises, and the rows that cannot work.
class TraitReport {
public:
    explicit TraitReport(const SkillBoosts& traits) : traits_(traits) {}

    // Rows that can never change anything: read by no code and feeding nothing, or whose value
    // never moves (no growth and nothing feeds them).
    std::vector<std::string> inert_rows() const;
    // Keys the code and the catalogue name that have no row.
    std::vector<std::string> keys_without_row() const;
    // Factor keys whose level-0 value is 0, which would erase every product they enter.
    std::vector<std::string> factors_at_zero() const;
    // What one cast with the super attack lent raises: "key +levels" per fed key.
    std::vector<std::string> super_levels(std::string_view super_key) const;

    // The whole report: per hero skill its offers at levels 0, 5 and max and its super attack,
    // then the three lists above (each "none" when empty).
    std::string text() const;

private:
    const SkillBoosts& traits_;
};

}  // namespace game
