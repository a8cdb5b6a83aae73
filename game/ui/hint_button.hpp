#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "game/ui/resize_button.hpp"

namespace game {

// A button that says why it is disabled. A disabled button takes no taps, so on phones and
// tablets a small inner button carries the reason and asks for it to be shown.
class HintButton : public ResizeButton {
public:
    explicit HintButton(std::string text = {}, std::string name = "HintButton");

    // Disables or enables; a non-empty tip becomes the tooltip; a non-empty suffix is appended to
    // the caption (callers set the caption again before each call).
    void disable(bool b, std::string_view tip = "", std::string_view suffix = "");
    engine::Button* inner() const { return inner_; }

    engine::Signal<> show_hint;

private:
    engine::Button* inner_ = nullptr;
};

}  // namespace game
