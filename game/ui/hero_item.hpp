#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// A hero tile: the hero's portrait and name in its tier colour, at a given size, optionally a
// button that reports the hero shown.
class HeroItem : public engine::Control {
public:
    explicit HeroItem(std::string name = "HeroItem");

    // Shows the hero at min_x × min_y; the text under it defaults to the hero's display name.
    void init(std::string_view key, std::string_view text = "", float min_y = 200.0f, float min_x = 80.0f);
    void enable_button(bool b);
    bool button_enabled() const;

    std::string current;  // the hero key shown
    const std::string& icon() const { return icon_; }
    const engine::Label& name_label() const { return *name_; }
    // The tile's button was pressed.
    void press();

    engine::Signal<std::string> clicked;

private:
    engine::Label* name_ = nullptr;
    engine::Button* button_ = nullptr;
    std::string icon_;
};

}  // namespace game
