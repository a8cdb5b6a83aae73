#pragma once
#include <string_view>

namespace game {

// The two boost-registry queries that a skill's attack numbers read. The answers here are the
// registry's start values; the fighter hands its skills the live registry through SkillOwner.
class RegistryQueries {
public:
    virtual ~RegistryQueries() = default;
    // Added to every super-attack chance.
    virtual double super_chance() const { return 0.0; }
    // The side's term in the reload divisor.
    virtual double ammo_reload(std::string_view /*type*/) const { return 1.0; }

    static const RegistryQueries& start_values() {
        static const RegistryQueries values;
        return values;
    }
};

}  // namespace game
