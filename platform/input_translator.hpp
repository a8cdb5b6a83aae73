#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/render/viewport.hpp"

union SDL_Event;

namespace platform {

// Turns SDL events into the engine's input events, with positions in design coordinates
// (through the window's viewport). Events the game has no use for give nothing.
class InputTranslator {
public:
    // The window's size in the units SDL reports mouse positions in, and the design area in it.
    void set_viewport(const engine::Viewport& v) { viewport_ = v; }
    const engine::Viewport& viewport() const { return viewport_; }

    // Appends the events that `e` stands for (a wheel step is a press and a release).
    void translate(const SDL_Event& e, std::vector<engine::InputEvent>& out);

    // SDL key code to the engine's key code (0 for keys the engine has no name for).
    static int key_code(std::int32_t sdl_keycode);

    // Two taps closer than this in time and distance are a double tap.
    static constexpr std::uint32_t kDoubleTapMs = 300;
    static constexpr float kDoubleTapDistance = 24.0f;

private:
    engine::Vec2 to_design(float x, float y) const { return viewport_.to_design({x, y}); }
    int finger_index(std::int64_t finger, bool allocate);

    engine::Viewport viewport_;
    std::unordered_map<std::int64_t, int> fingers_;
    std::uint32_t last_tap_ms_ = 0;
    engine::Vec2 last_tap_;
    bool had_tap_ = false;
};

}  // namespace platform
