/*
 * Composes a short status text while processing is on and asks for a redraw only when that text
 * differs from the last one. enter_tree decides whether processing runs at all, process builds the
 * text from the mode index and the clock, and draw places the stored text.
 */
#include "game/core/debug_label.hpp"

#include <array>
#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "engine/render/font_metrics.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

DebugLabel::DebugLabel() : engine::CanvasItem() { set_name("DebugLabel"); }

DebugLabel::DebugLabel(const Clock* clock) : DebugLabel() { clock_ = clock; }

void DebugLabel::enter_tree() {
    right_aligned_ = true;
    // Decided once: a label that enters with the debug display off stays still.
    set_process(svc().global.debug());
}

void DebugLabel::process(double) {
    static constexpr std::array<const char*, 3> kModes = {"NORMAL", "DEBUG", "TEST"};
    const int index = svc().global.debug_index;
    // An index outside 0 to 2 falls back to the first name instead of reading past the array.
    const char* mode = index >= 0 && index < 3 ? kModes[static_cast<std::size_t>(index)] : kModes[0];
    const double fps = clock_ ? clock_->frames_per_second() : tree()->frames_per_second();
    const double seconds = clock_ ? clock_->seconds_since_start() : tree()->seconds_since_start();
    char buffer[64];
    // The casts drop the fraction, so 59.9 frames per second shows as FPS59.
    std::snprintf(buffer, sizeof buffer, "%s|FPS%d|%d", mode, static_cast<int>(fps), static_cast<int>(seconds));
    if (text_ != buffer) {
        text_ = buffer;
        queue_redraw();
    }
}

void DebugLabel::draw() {
    const float width = engine::font_metrics().text_width(0, font_size, text_);
    // Starting one text width left of the origin puts the text's right end on the origin, whatever
    // its length.
    draw_string(0, font_size, {right_aligned_ ? -width : 0.0f, 0.0f}, text_, engine::colors::kWhite);
}

}  // namespace game
