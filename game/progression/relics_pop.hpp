#pragma once
#include <string>
#include <string_view>

#include "game/progression/relics.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Control;
class Label;
class RichTextLabel;
class TextureRect;
}  // namespace engine

namespace game {

class BagItems;
class ConfirmPop;
class HintButton;

// The relic workshop: every relic and material, the selected one's text, and crafting,
// charging (for every run), banning and buying charge slots with ruby. Arrow keys move the
// selection through the grids.
class RelicsPop : public Pop {
public:
    static constexpr int COLUMNS = 8;

    explicit RelicsPop(std::string name = "RelicsPop");

    void pop() override;
    void refresh();
    void select_item(Relics::TYPE type, std::string_view key, bool double_click = false);
    void charge_pressed();
    void ban_pressed();
    void craft_pressed();
    void add_slot_pressed();
    // Moves the selection by whole columns and rows of the grid it is in.
    void move_selection(int column_step, int row_step);

    const std::string& current_key() const { return current_key_; }
    BagItems* relic_grid() const { return relic_grid_; }
    BagItems* material_grid() const { return material_grid_; }
    HintButton* charge_button() const { return charge_; }
    HintButton* craft_button() const { return craft_; }
    HintButton* ban_button() const { return ban_; }
    engine::Button* add_slot_button() const { return add_slot_; }
    engine::Label* charge_count() const { return charge_count_; }
    engine::RichTextLabel* detail() const { return detail_; }
    engine::Control* right_panel() const { return right_; }
    ConfirmPop* confirm() const { return confirm_; }
    ConfirmPop* intro() const { return intro_; }

protected:
    void show_over() override;
    void enter_tree() override;

private:
    void show_detail();
    void refresh_slots();
    bool is_material(std::string_view key) const;
    bool on_key(const engine::InputEvent& ev);

    std::string current_key_;
    bool can_afford_ = false;
    BagItems* relic_grid_ = nullptr;
    BagItems* material_grid_ = nullptr;
    engine::Control* right_ = nullptr;
    engine::TextureRect* preview_ = nullptr;
    engine::RichTextLabel* detail_ = nullptr;
    engine::Control* button_row_ = nullptr;
    HintButton* charge_ = nullptr;
    HintButton* craft_ = nullptr;
    HintButton* ban_ = nullptr;
    engine::Label* charge_count_ = nullptr;
    engine::Button* add_slot_ = nullptr;
    engine::Button* intro_button_ = nullptr;
    ConfirmPop* confirm_ = nullptr;
    ConfirmPop* intro_ = nullptr;
};

}  // namespace game
