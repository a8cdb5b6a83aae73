#pragma once

namespace game {

// What one hit did, for the battle statistics: the damage dealt (also what went past the
// target's remaining hit points) and the hit points it really removed.
struct DamageRecord {
    double raw = 0.0;
    double real = 0.0;

    DamageRecord& operator+=(const DamageRecord& other) {
        raw += other.raw;
        real += other.real;
        return *this;
    }
    friend bool operator==(const DamageRecord&, const DamageRecord&) = default;
};

}  // namespace game
