#pragma once
#include <string_view>

#include "game/skills/registry_queries.hpp"

namespace game {

// The live boost registry (svc().all_boosts) as its skills read it: what a fighter hands its
// skills. It keeps no state, so one instance serves every fighter and every service set.
class BoostRegistryQueries final : public RegistryQueries {
public:
    double super_chance() const override;
    double ammo_reload(std::string_view type) const override;

    static const BoostRegistryQueries& live();
};

}  // namespace game
