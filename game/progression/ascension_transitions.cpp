#include "game/progression/ascension_transitions.hpp"

namespace game::AscensionTransitions {

const std::array<Row, 8>& TRANSITIONS() {
    // Wrath and sloth have no finish of their own: they strike once, so every sin's scene ends
    // by itself and the cut-scene never waits for a Skip.
    static const std::array<Row, 8> rows = {{
        {"greed", "boss_greed", 1, {false, "attack2", true, "attack3"}},
        {"envy", "boss_envy", 2, {true, "attack2", false, "attack2"}},
        {"wrath", "boss_wrath", 3, {}},
        {"sloth", "boss_sloth", 4, {}},
        {"gluttony", "boss_gluttony", 5, {false, "attack3", true, "holding"}},
        {"lust", "boss_lust", 6, {false, "attack", true, "attack2"}},
        {"pride", "boss_pride", 7, {false, "attack", true, "holding"}},
        {"maou", "boss_maou", 8, {false, "holding", true, {}}},
    }};
    return rows;
}

const Row* row(std::string_view sin) {
    for (const Row& r : TRANSITIONS())
        if (r.sin == sin) return &r;
    return nullptr;
}

}  // namespace game::AscensionTransitions
