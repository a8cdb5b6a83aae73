#pragma once
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/util/random.hpp"

namespace engine {
struct InputEvent;
}

namespace game {

class MouseLine;

// The drawing layer above the game that holds the swipe line. A service: it lives for the whole
// program, so the swipe's stat block and its trail outlive every scene.
class MouseTracker : public engine::Node {
public:
    // Over the battlefield and under the HUD, whose layer is above this one, so the trail never
    // lies over a popup.
    static constexpr int SERVICE_CANVAS_LAYER = 1;
    static constexpr std::string_view SERVICE_LAYER_NAME = "MouseTracker";

    MouseTracker();

    MouseLine& line() const { return *line_; }
    // A new trail colour: random, lightened halfway to white, keeping the line's opacity.
    void change_color();
    // The pointer events of the battlefield (the scene that routes input hands them over).
    void input(const engine::InputEvent& event);

protected:
    void ready() override;

private:
    MouseLine* line_ = nullptr;
    // The trail's colour is looks only: its draws stay off the battle's shared generator.
    engine::Random colors_{0x5eed};
};

}  // namespace game
