#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/core/handle_meta.hpp"
#include "game/core/choice_record.hpp"

namespace engine {
class RichTextLabel;
}

namespace game {

class CutTextureRect;

// One card of the choice popup: a framed face, a picture and a scrolling rich text. A press of
// any mouse button on it (or on its text) toggles its outline; a double-click or its choose key
// asks to confirm it.
class Card : public engine::Control {
public:
    // The five faces, by the tier colour of their frame.
    static constexpr std::array<std::string_view, 5> POS = {
        "art/ui/card_rare.png", "art/ui/card_uncommon.png", "art/ui/card_epic.png",
        "art/ui/card_legendary.png", "art/ui/panel.png"};
    // The face of a rarity ("UNCOMMON", "RARE", "EPIC", "LEGENDARY"); the plain panel otherwise.
    static int face_of_tier(std::string_view tier);
    static constexpr float TEXTURE_Y = 65.0f;  // the centre of the picture, from the card's top
    static constexpr engine::Vec2 SIZE{232.0f, 330.0f};
    static constexpr engine::Vec2 PICTURE_SIZE{88.0f, 88.0f};
    static constexpr float OUTLINE_WIDTH = 6.0f;
    static constexpr float OUTLINE_SCALE = 1.08f;

    explicit Card(std::string name = "Card");
    ~Card() override;

    // 0 to 4; 5 or more becomes 0.
    void set_face(int face);
    int face() const { return face_; }

    // The card's own outline flag, toggled by each press.
    bool outline = false;
    // False while the roulette is not running (the outlined picture may play its extra part).
    bool show_selectable = true;

    // Shows a record: its text (keyword links in italics), picture, tint and recolouring; the
    // text scrolls back to the top.
    void show_card_info(const ChoiceRecord& record);
    // Outlined: the frame's outline, the card a little larger with its text kept at size, the
    // picture animating; with play_extra while the roulette is off, the picture's extra part.
    void show_outline(bool b, bool play_extra);
    bool outlined() const { return outline_width_ > 0.0f; }
    float outline_width() const { return outline_width_; }
    // The tooltip (a translation key) and the two actions that press the card: select presses
    // it, choose presses it and asks to confirm.
    void setup_tooltip(std::string tooltip_key, std::string choose_action, std::string select_action);

    engine::RichTextLabel* text() const { return text_; }
    CutTextureRect* picture() const { return picture_; }
    const std::vector<engine::ColorSwap>& color_swaps() const;

    engine::Signal<> card_click_down;  // the card is being pressed (sent first)
    engine::Signal<> clicked;          // the card was pressed (after its outline was toggled)
    engine::Signal<> double_clicked;   // double-click or choose key

protected:
    void enter_tree() override;
    void exit_tree() override;
    void gui_input(const engine::InputEvent& ev) override;
    void draw_control() override;

private:
    void press(bool double_click);
    bool on_pointer(const engine::InputEvent& ev);
    bool on_unhandled(const engine::InputEvent& ev);

    int face_ = 0;
    float outline_width_ = 0.0f;
    engine::Vec2 text_centre_;
    std::string choose_action_;
    std::string select_action_;
    CutTextureRect* picture_ = nullptr;
    engine::RichTextLabel* text_ = nullptr;
    HandleMeta meta_;  // keyword links of the text open the keyword tooltip
};

}  // namespace game
