/*
 * Changes a layer's visibility, emitting visibility_changed only on a real change.
 */
#include "engine/scene/canvas_layer.hpp"

namespace engine {

void CanvasLayer::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    visibility_changed.emit();
}

}  // namespace engine
