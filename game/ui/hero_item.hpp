#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/ui/margin_container.hpp"

namespace engine {
class Button;
class Label;
class MarginContainer;
class Panel;
class Tween;
}  // namespace engine

namespace game {

class CutTextureRect;
class Pin;
class Shine;
class Stars;

// A hero tile of the roster, the team and the synergy screens: the hero's picture, name and
// rank stars on a panel in the hero's tier colour, with optional pin, ban toggle, rate-up mark,
// selection outline and glow. The player's swipe has a tile of its own.
class HeroItem : public engine::MarginContainer {
public:
    static constexpr std::string_view NOTHING = "nothing";

    explicit HeroItem(std::string name = "HeroItem");

    // Shows the hero (or the swipe, C::MOUSE_NAME) at that minimum size; an empty caption hides it.
    void init(std::string_view key, std::string_view text = "", float min_y = 200.0f, float min_x = 80.0f);
    const std::string& current() const { return current_; }

    void show_name(bool b);
    void show_out(bool b);
    void shining(bool b);
    void enable_button(bool b);
    void show_stars(int n, bool show_animation = false);
    // Hides the name and tightens the inner margins (4, else 10).
    void smaller(bool b);
    void show_rate_up(bool b);
    void show_pin(bool show, bool b);
    void show_ban(bool show, bool b);
    // A flash of the panel: brighter and bigger, then back.
    void tween_bg();

    CutTextureRect* picture() const { return picture_; }
    engine::Panel* panel() const { return panel_; }
    engine::Label* name_label() const { return name_; }
    engine::Label* caption() const { return caption_; }
    Stars* stars() const { return stars_; }
    Pin* pin() const { return pin_; }
    engine::Button* ban() const { return ban_; }
    engine::Label* rate_up() const { return rate_up_; }
    engine::Panel* outline() const { return outline_; }
    Shine* shine() const { return shine_; }
    engine::Button* button() const { return button_; }
    engine::MarginContainer* inner() const { return inner_; }

    engine::Signal<std::string> clicked;
    engine::Signal<bool, std::string> pinned;
    engine::Signal<bool, std::string> banned;

protected:
    void on_resized() override;

private:
    std::string current_{NOTHING};
    engine::Panel* panel_ = nullptr;
    Shine* shine_ = nullptr;
    engine::MarginContainer* inner_ = nullptr;
    CutTextureRect* picture_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* caption_ = nullptr;
    Stars* stars_ = nullptr;
    engine::Panel* outline_ = nullptr;
    Pin* pin_ = nullptr;
    engine::Button* ban_ = nullptr;
    engine::Label* rate_up_ = nullptr;
    engine::Button* button_ = nullptr;
    std::shared_ptr<engine::Tween> rate_up_tween_;
};

}  // namespace game
