/*
 * Passes each query on to the boost registry at the moment of the call, so nothing is cached.
 * There is no fallback here: the services must exist.
 */
#include "game/skills/boost_registry_queries.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/services.hpp"

namespace game {

double BoostRegistryQueries::super_chance() const { return svc().all_boosts.super_chance(); }

double BoostRegistryQueries::ammo_reload(std::string_view type) const { return svc().all_boosts.ammo_reload(type); }

const BoostRegistryQueries& BoostRegistryQueries::live() {
    static const BoostRegistryQueries queries;
    return queries;
}

}  // namespace game
