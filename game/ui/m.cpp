/*
 * Turns the system's safe area into extra margins around the content. Entering the tree records
 * the margins set so far and applies the first insets; after that, polling on mobile reapplies
 * them when the safe area or the window size has changed. Each pass starts from the recorded
 * margins, so insets never add up.
 */
#include "game/ui/m.hpp"

#include <algorithm>
#include <utility>

#include "game/core/errors.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/resize_button.hpp"

namespace game {

M::M(std::string name) : engine::MarginContainer(std::move(name)) { set_process(false); }

void M::ready() {
    engine::MarginContainer::ready();
    safe_ = engine::os().safe_area();
    window_ = engine::os().window_size();
    // Margins set after this point are overwritten by the next pass, which builds on these values.
    for (int side = 0; side < 4; ++side) base_[side] = margin(static_cast<engine::Side>(side));
    handle_safe_area();
    set_process(on_mobile());
}

void M::process(double delta) {
    clock_ += delta;
    if (clock_ < CHECK_INTERVAL) return;
    clock_ = 0.0;
    const engine::Os::SafeArea safe = engine::os().safe_area();
    const engine::Vec2i window = engine::os().window_size();
    if (safe == safe_ && window == window_) return;
    // Stored before applying, so an unchanged empty window is logged once and not at every check.
    safe_ = safe;
    window_ = window;
    handle_safe_area();
}

void M::handle_safe_area() {
    engine::Os::SafeArea safe = engine::os().safe_area();
    const engine::Vec2i window = engine::os().window_size();
    // A minimised window has no size, and its safe area none either: nothing to scale by.
    if (safe.size.x <= 0 || safe.size.y <= 0 || window.x <= 0 || window.y <= 0) {
        Errors::log_error_message("empty safe area or window; the margins stay as they are");
        return;
    }
    // Some phones report the portrait safe area in a landscape window.
    if (window.x > window.y && (safe.size.x > window.x || safe.size.y > window.y)) std::swap(safe.size.x, safe.size.y);
    // Converts window pixels to the game's units. With a game height of 720 and a safe height of
    // 1080 the scale is 0.667, so a 90 pixel notch becomes 60 units, later capped at 40.
    const float scale = (has_services() ? static_cast<float>(svc().global.window_height())
                                        : static_cast<float>(window.y)) /
                        static_cast<float>(safe.size.y);
    // The total unsafe width and height; taking off the safe area's position leaves the right and
    // bottom parts.
    const engine::Vec2i unsafe = window - safe.size;
    float inset[4] = {
        static_cast<float>(safe.position.x) * scale,
        static_cast<float>(safe.position.y) * scale,
        static_cast<float>(unsafe.x - safe.position.x) * scale,
        static_cast<float>(unsafe.y - safe.position.y) * scale,
    };
    if (!CHECK_VERTICAL) inset[engine::kSideTop] = inset[engine::kSideBottom] = 0.0f;
    if (!CHECK_HORIZONTAL) inset[engine::kSideLeft] = inset[engine::kSideRight] = 0.0f;
    float m[4];
    // The clamp also drops negative insets, so a margin never gets narrower than its recorded
    // value.
    for (int side = 0; side < 4; ++side) m[side] = base_[side] + std::clamp(inset[side], 0.0f, MAX_INSET);
    set_margins(m[0], m[1], m[2], m[3]);
}

}  // namespace game
