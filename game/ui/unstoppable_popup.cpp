#include "game/ui/unstoppable_popup.hpp"

namespace game {

UnstoppablePopup::UnstoppablePopup(std::string name) : engine::Popup(std::move(name)) {
    set_modal(true);
    set_process_mode(engine::ProcessMode::Always);
    // Joined before the HUD's popup layer starts, which connects to the members it finds.
    add_to_group(std::string(GROUP));
}

}  // namespace game
