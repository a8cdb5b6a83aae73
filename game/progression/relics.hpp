#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

// Relics, their materials, crafting and charging.
class Relics {
public:
    // Relic key -> crafted level (0 for a kind not crafted).
    std::map<std::string, int, std::less<>> relics;

    // Relic keys the player owns that are neither charged nor banned.
    std::vector<std::string> available_relics() const { return {}; }
    // Applies the pinned and current relics at run start.
    void apply_relics() {}
    void add_relic(std::string_view) {}
    // May add materials for a kill; nothing before the relic research is learned.
    // type is the stat block's kind: MONSTER or BOSS.
    void drop_material(std::string_view monster_key, int type, bool elite, bool random_material);
    // Adds count materials drawn by material weight.
    void add_random(int count);

    engine::Signal<std::string> add_material;

    static constexpr std::string_view SECTION = "inventory";
};

}  // namespace game
