#pragma once
#include <map>
#include <string>
#include <string_view>

namespace game {

// Battle statistics: the current wave's damage and healing per character key.
class Analyzer {
public:
    struct Sums {
        double raw = 0.0;
        double real = 0.0;
    };

    // Callers pass the character key of the stat block's owner; a stat block without an owner
    // (an empty key) records nothing.
    void record_damage(std::string_view character_key, double raw, double real);
    void record_heal(std::string_view character_key, double value);
    void clear();

    const std::map<std::string, Sums, std::less<>>& damage() const { return damage_; }
    const std::map<std::string, Sums, std::less<>>& heal() const { return heal_; }

private:
    std::map<std::string, Sums, std::less<>> damage_;
    std::map<std::string, Sums, std::less<>> heal_;
};

}  // namespace game
