#pragma once
#include "engine/scene/sprite_2d.hpp"

namespace engine {
class TextureButton;
}

namespace game {

class SpeechBubble;

// The engine's logo standing in the scenery: clicking it grants "FIND_QUARN" and it introduces
// itself.
class QuarnLogo : public engine::Sprite2D {
public:
    static constexpr std::string_view ACHIEVEMENT = "FIND_QUARN";
    static constexpr std::string_view LINE = "Hi! I am Quarn, the engine this game runs on.";

    QuarnLogo();

    void on_button_pressed();
    engine::TextureButton& button() const { return *button_; }
    SpeechBubble& bubble() const { return *bubble_; }

private:
    engine::TextureButton* button_ = nullptr;
    SpeechBubble* bubble_ = nullptr;
};

}  // namespace game
