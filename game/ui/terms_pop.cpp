/*
 * Calls init() before measuring, so the size and the central pivot come from the prepared content,
 * and enables the button last.
 */
#include "game/ui/terms_pop.hpp"

#include "engine/ui/button.hpp"

namespace game {

void TermsPop::show_plain() {
    init();
    const engine::Vec2 min = combined_minimum_size();
    set_pivot_offset(min * 0.5f);
    popup_centered(min);
    button()->set_disabled(false);
}

}  // namespace game
