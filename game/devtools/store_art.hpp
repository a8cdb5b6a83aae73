#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class ColorRect;
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// The caption panel of the store screenshots: a picture of the game with one of the seven
// captions on a band across its foot.
class ScreenshotTool : public engine::Control {
public:
    static constexpr std::array<std::string_view, 7> CAPTIONS = {
        "Build Your Castle", "Fight Against Enemies", "Hire Heroes", "Enhance Heroes",
        "Do Research",       "Fight Again",           "Make Your Choice",
    };
    static constexpr std::string_view DEFAULT_TEXT = "Build Your Castle";
    static constexpr float BAND = 0.2f;  // of the picture's height
    static constexpr engine::Color BAND_COLOR{0.05f, 0.05f, 0.1f, 0.75f};

    // Why the caption or the picture (a PNG of the resources) cannot be used; nothing when both can.
    static std::optional<std::string> check(std::string_view picture, std::string_view text);

    ScreenshotTool(std::string picture, std::string name = "ScreenshotTool");

    // One of CAPTIONS; anything else is refused and changes nothing.
    bool set_text(std::string_view text);
    const std::string& text() const { return text_; }
    engine::Vec2 picture_size() const { return size_; }
    engine::Label* caption() const { return caption_; }

private:
    void layout();

    std::string text_ = std::string(DEFAULT_TEXT);
    engine::Vec2 size_{};
    engine::TextureRect* picture_ = nullptr;
    engine::ColorRect* band_ = nullptr;
    engine::Label* caption_ = nullptr;
};

// A sized rectangle for measuring and spacing, drawn over the game as a debug overlay.
class Rule : public engine::Control {
public:
    static constexpr int MIN = 1;
    static constexpr int MAX = 10000;
    static constexpr int DEFAULT = 5;
    static constexpr engine::Color COLOR{1.0f, 0.0f, 1.0f, 0.5f};

    explicit Rule(std::string name = "Rule");

    // Sizes outside MIN..MAX are refused and change nothing.
    bool set_width(int w);
    bool set_height(int h);
    int width() const { return width_; }
    int height() const { return height_; }
    engine::ColorRect* rect() const { return rect_; }

private:
    void apply();

    int width_ = DEFAULT;
    int height_ = DEFAULT;
    engine::ColorRect* rect_ = nullptr;
};

// Store capsule art: the town's grass, the castle and the logo on a sky band, composed at the
// capsule's size.
class CapsuleMaker : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{616.0f, 353.0f};
    static constexpr engine::Color SKY{0.36f, 0.62f, 0.88f};

    explicit CapsuleMaker(std::string name = "CapsuleMaker");
};

// The announcement card of the next timeline, shown full screen.
class UpComingTimeline : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{1280.0f, 720.0f};
    static constexpr engine::Color BACK{0.08f, 0.04f, 0.16f};
    static constexpr std::string_view TITLE = "A New Timeline Is Coming";

    explicit UpComingTimeline(std::string name = "UpComingTimeline");

protected:
    // Switches the window to full screen.
    void enter_tree() override;
};

}  // namespace game
