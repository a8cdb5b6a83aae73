/*
 * Paints the fill first so the outline stays on top.
 */
#include "game/combat/show_hit_range.hpp"

namespace game {

void ShowHitRange::draw() {
    if (!show) return;
    draw_rect(rect, FILL, true);
    draw_rect(rect, OUTLINE, false, 2.0f);
}

}  // namespace game
