#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// Town buildings and element statues: their levels, prices and the boosts they give.
class BuildingBoosts {
public:
    static constexpr std::array<std::string_view, 6> STATUES = {"Power", "Speed", "Wall", "WallReg", "Light", "Dark"};

    // A named building boost; 0 before any level.
    double value(std::string_view key) const;
    // The town's building table puts the values worked out from the levels here.
    void set_value(std::string_view key, double value);
    int all_statues_level() const { return all_statues_level_; }

    int level(std::string_view key) const;
    bool maxed(std::string_view key) const;
    bool unlocked(std::string_view key) const;
    static bool is_statue(std::string_view key);
    // The gold price of a level: 100000 * level for a statue; otherwise round(2.35^level * 1.1) *
    // 100 up to level 10, and round(2.35^10 * 1.1 * 1.6^(level - 10)) * 100 beyond.
    static double cost(std::string_view key, int level);
    // Adds the levels, recomputes the building values, then emits level_changed.
    void level_up_building(std::string_view key, int levels = 1);
    engine::Signal<> level_changed;

    static constexpr std::string_view SECTION = "Buildings";

private:
    void recompute();

    std::map<std::string, int, std::less<>> levels_;
    std::map<std::string, double, std::less<>> values_;
    int all_statues_level_ = 0;
};

}  // namespace game
