#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vec2.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/box_container.hpp"
#include "game/core/currencies.hpp"

namespace engine {
class Label;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class ToolTipButton;

// The counter of one currency: its icon, the amount, a fading plus-or-minus difference and a
// tooltip. Flying currency icons land on its icon. Screens other than the HUD use it as a plain
// icon-and-amount row (show_amount, show_text).
class Currency : public engine::HBoxContainer, public CurrencyTarget {
public:
    // Room kept for the difference label; a longer difference is cut, never moves the row.
    static constexpr float DIFF_WIDTH = 48.0f;

    explicit Currency(std::string name = "Currency");

    // -1 until the first amount arrives, so the first amount always updates the row.
    double current = -1.0;
    std::string additional_text;
    // The difference gathered since the running count-up began.
    double diff = 0.0;
    std::string title;

    void set_texture(engine::TextureId texture);
    engine::TextureId texture() const { return texture_; }

    // The animated update: the difference label, a count-up of the amount, a glow of the icon.
    void show_currency(double amount, std::string_view extra = {});
    void show_amount(double amount);
    void show_text(std::string_view text);
    void show_tooltip(std::string_view text);
    void show_children(bool b);
    // Slides in from 200 px to the right of its place when visible.
    void appear();
    engine::Vec2 target() const override;

    engine::TextureRect* icon() const { return icon_; }
    engine::Label* amount_label() const { return amount_; }
    engine::Label* diff_label() const { return diff_label_; }
    ToolTipButton* tooltip() const { return tooltip_; }
    bool counting() const;

private:
    engine::TextureId texture_ = 0;
    engine::TextureRect* icon_ = nullptr;
    engine::Label* amount_ = nullptr;
    engine::Label* diff_label_ = nullptr;
    ToolTipButton* tooltip_ = nullptr;
    std::shared_ptr<engine::Tween> count_;
    std::shared_ptr<engine::Tween> appear_;
};

}  // namespace game
