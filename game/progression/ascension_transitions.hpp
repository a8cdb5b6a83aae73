#pragma once
#include <array>
#include <string_view>

namespace game {

// The sins' parts of the ascension cut-scene: the boss that walks in, the dialogue script it
// speaks (its number for Dialogues::ASCENSION) and the finish it plays once it stands.
namespace AscensionTransitions {

// A finish: the first animation (with the particles switched on before it when asked), then,
// once it has ended, the particles on when asked and the second animation. An empty second
// animation ends the finish with the first.
struct Finish {
    bool particles_first = false;
    std::string_view first = "attack";
    bool particles_after = false;
    std::string_view second{};
};

struct Row {
    std::string_view sin;
    std::string_view boss;  // the monster scene of the boss
    int script = 0;         // Dialogues::ASCENSION(script)
    Finish finish;
};

const std::array<Row, 8>& TRANSITIONS();
// The row of a sin; none for a key that is no sin.
const Row* row(std::string_view sin);

}  // namespace AscensionTransitions
}  // namespace game
