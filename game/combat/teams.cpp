/*
 * Holds the fixed table of team bonuses and finds a row by team id. It also lists the catalogue
 * heroes of a team, whether or not they are placed. The table is built on the first call of BOOSTS
 * and stays constant afterwards.
 */
#include "game/combat/teams.hpp"

#include <algorithm>

#include "game/combat/heroes.hpp"
#include "game/services.hpp"

namespace game::Teams {

const std::vector<TeamRow>& BOOSTS() {
    using namespace Boosts;
    // A bare WIND finds the team id here, because this namespace hides what the using-directive
    // brings in; a boost key that shares a team's name therefore needs Boosts::.
    static const std::vector<TeamRow> rows = {
        {ONE, {{ABSOLUTE, 0.05}}},
        {NORMAL, {{BOSS_DAMAGE, 0.1}}},
        {Teams::WIND, {{ATTACK_SPEED_SCALE, 0.3}, {Boosts::WIND, 0.1}}},
        {Teams::FIRE, {{DAMAGE_SCALE, 0.3}, {Boosts::FIRE, 0.1}}},
        {Teams::WATER, {{MP_REG, 0.2}, {Boosts::WATER, 0.1}}},
        {Teams::EARTH, {{CASTLE_HP, 0.2}, {Boosts::EARTH, 0.1}}},
        {SUPPORTERS, {{CASTLE_HP_REG, 1.0}, {ALL_ELEMENT, 0.1}}},
        {Teams::DARK, {{DAMAGE_SCALE, 0.1}, {CASTLE_HP, 0.1}, {Boosts::DARK, 0.1}}},
        {Teams::LIGHT, {{ATTACK_SPEED_SCALE, 0.1}, {CASTLE_HP_REG, 0.5}, {Boosts::LIGHT, 0.1}}},
        {AMMO_GUYS, {{AMMO_MAX, 0.2}, {AMMO_RELOAD, 0.1}}},
        {SUMMONERS, {{SUMMON_COUNT, 1.0}}},
        {AOE, {{MP_REG, 0.05}, {DAMAGE_SCALE, 0.15}}},
        {FREEZE, {{CONTROL, 0.1}, {ELEMENT_RESISTANCE_REDUCE, 0.1}}},
        {Teams::CRITICAL, {{CRITICAL_CHANCE, 0.025}, {CRITICAL_DAMAGE, 0.1}}},
        {BATTLE_FIELD, {{HERO_DAMAGE_REDUCE, 0.1}}},
    };
    return rows;
}

const TeamRow* row(std::string_view id) {
    const auto& rows = BOOSTS();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const TeamRow& r) { return r.id == id; });
    // The pointer leads into the static table, so callers may keep it.
    return it == rows.end() ? nullptr : &*it;
}

std::vector<std::string> hero_of(std::string_view id) {
    std::vector<std::string> keys;
    for (const Heroes::HeroRow& hero : svc().heroes.HEROES) {
        if (std::find(hero.team.begin(), hero.team.end(), id) != hero.team.end()) keys.push_back(hero.key);
    }
    return keys;
}

}  // namespace game::Teams
