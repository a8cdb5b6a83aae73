#pragma once
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// The task board on which idle heroes earn rewards in real time. Until its board exists it
// answers the research tree's calls and changes nothing.
class Missions {
public:
    static constexpr std::string_view SAVE_KEY = "missions";

    // The research on more task slots changed: the board recounts its slots.
    void mission_count_changed() { mission_count_changed_signal.emit(); }
    // The research on task rarity changed: the board draws its tasks afresh.
    void recreate_missions() {}

    engine::Signal<> mission_count_changed_signal;
};

}  // namespace game
