#pragma once
#include <string>

#include "game/ui/confirm_pop.hpp"

namespace game {

// The confirmation of the terms of use and the privacy policy, shown on phones and tablets at
// start until the player accepts. It appears at once, without the opening animation, its button
// ready; the HUD quits the game when it is closed instead.
class TermsPop : public ConfirmPop {
public:
    explicit TermsPop(std::string name = "TermsPop") : ConfirmPop(std::move(name)) {}

    // Centred at its minimum size and usable at once.
    void show_plain();
};

}  // namespace game
