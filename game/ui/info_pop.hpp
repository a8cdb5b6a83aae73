#pragma once
#include <string>
#include <string_view>

#include "game/ui/pop.hpp"

namespace engine {
class RichTextLabel;
}

namespace game {

// The keyword tooltip: one for the whole game, a service drawn above every screen. It opens
// beside the pointer with a title and a text, never pauses the battle, and closes itself after
// HIDE seconds of real time, whatever the game speed and also while the battle is paused.
class InfoPop : public Pop {
public:
    static constexpr double HIDE = 5.0;
    // The canvas layer the service holder puts it on: above the HUD and its popups.
    static constexpr int SERVICE_CANVAS_LAYER = 900;
    static constexpr std::string_view SERVICE_LAYER_NAME = "InfoPopLayer";
    static constexpr float TEXT_WIDTH = 300.0f;

    explicit InfoPop(std::string name = "InfoPop");

    // Nothing when the message is empty; else its translation under the title.
    void show_info(std::string_view title, std::string_view message);
    // The explanation of a keyword of that kind under the keyword.
    void show_meta(std::string_view key, std::string_view type);

    // Real time since the tooltip last opened.
    double show_time = 0.0;
    engine::RichTextLabel* text_label() const { return text_; }

protected:
    void process(double delta) override;

private:
    void show(std::string_view key);

    engine::RichTextLabel* text_ = nullptr;
};

}  // namespace game
