#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/ui/popup.hpp"

namespace game {

// The root of every popup of the game: modal-exclusive (a press outside never closes it), running
// while the battle is paused (its children, timers and tweens with it), and a member of the group
// "pop", by which the HUD tells whether any popup is open.
class UnstoppablePopup : public engine::Popup {
public:
    static constexpr std::string_view GROUP = "pop";

    explicit UnstoppablePopup(std::string name = "UnstoppablePopup");

    // The cancel key and a tap outside may close the popup.
    bool accept_cancel = true;
    // The popup's own keys (the cards' arrow keys); the HUD turns them off outside a battle.
    bool raw_input = true;

    // The popup has closed (every closing ends here); the HUD resumes the battle on it when no
    // popup of its layer is still open.
    void resume() { pause_over.emit(); }
    engine::Signal<> pause_over;
};

}  // namespace game
