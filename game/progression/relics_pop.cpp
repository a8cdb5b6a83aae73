/*
 * Builds the popup where relics and materials are shown in two grids beside a detail panel, and
 * where relics are charged, banned and crafted. The relic state lives in svc().relics; the popup
 * itself keeps the selected key and whether the last slot price could be paid. A click or an arrow
 * key goes through select_item, which highlights the grids and redraws the panel through
 * show_detail. The button handlers change the relic state, call refresh to rebuild the grids, then
 * select the same key again, because the panel is redrawn by select_item and not by refresh.
 */
#include "game/progression/relics_pop.hpp"

#include <cmath>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/util.hpp"
#include "game/progression/bag_item.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/hint_button.hpp"

namespace game {

namespace {

bool contains(const std::vector<std::string>& v, std::string_view k) { return std::find(v.begin(), v.end(), k) != v.end(); }

// Erases every entry equal to k. The key is copied first, so a view of an element of v would still
// compare correctly while elements shift.
void remove(std::vector<std::string>& v, std::string_view k) { std::erase(v, std::string(k)); }

engine::Label* heading(engine::Node* parent, const char* key) {
    auto* l = parent->make_child<engine::Label>(key, "Heading");
    l->set_theme_type_variation("PopTitle");
    return l;
}

}  // namespace

RelicsPop::RelicsPop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("RELICS");
    auto* top = content()->make_child<engine::HBoxContainer>("Top");
    top->add_theme_constant_override("separation", 12);
    charge_count_ = top->make_child<engine::Label>("", "ChargeCount");
    charge_count_->set_auto_translate(false);
    add_slot_ = top->make_child<engine::Button>("ADD_CHARGE_SLOT", "AddSlot");
    add_slot_->set_focus_mode(engine::FocusMode::None);
    add_slot_->pressed.connect(this, [this] { add_slot_pressed(); });
    top->make_child<engine::Control>("Gap")->set_h_size_flags(engine::kSizeExpandFill);
    intro_button_ = top->make_child<engine::Button>("?", "Intro");
    intro_button_->set_auto_translate(false);
    intro_button_->set_focus_mode(engine::FocusMode::None);
    // intro_ is created further down; the lambda reads the member when the button is pressed, so
    // the order of construction does not matter here.
    intro_button_->pressed.connect(this, [this] { intro_->pop(); });

    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->add_theme_constant_override("separation", 14);
    body->set_v_size_flags(engine::kSizeExpandFill);
    auto* scroll = body->make_child<engine::ScrollContainer>("Grids");
    scroll->set_custom_minimum_size({640.0f, 400.0f});
    auto* grids = scroll->make_child<engine::VBoxContainer>("List");
    heading(grids, "RELICS");
    relic_grid_ = grids->make_child<BagItems>("Relics");
    heading(grids, "MATERIALS");
    material_grid_ = grids->make_child<BagItems>("Materials");
    for (BagItems* g : {relic_grid_, material_grid_})
        g->item_clicked.connect(this, [this](Relics::TYPE t, const std::string& k, bool d) { select_item(t, k, d); });

    // The panel's place is kept while nothing is selected, so the popup keeps its size.
    auto* side = body->make_child<engine::Control>("Side");
    side->set_custom_minimum_size({300.0f, 0.0f});
    side->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* right = side->make_child<engine::VBoxContainer>("Right");
    right->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    right_ = right;
    preview_ = right->make_child<engine::TextureRect>(0, "Preview");
    preview_->set_custom_minimum_size({96.0f, 96.0f});
    preview_->set_expand(true);
    preview_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    preview_->set_nearest_filter(true);
    detail_ = right->make_child<engine::RichTextLabel>("", "Detail");
    detail_->set_scroll_active(true);
    detail_->set_v_size_flags(engine::kSizeExpandFill);
    auto* row = right->make_child<engine::HBoxContainer>("Buttons");
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    button_row_ = row;
    charge_ = row->make_child<HintButton>("CHARGE", "Charge");
    craft_ = row->make_child<HintButton>("CRAFT", "Craft");
    ban_ = row->make_child<HintButton>("BAN", "Ban");
    // Auto-translation is off because show_detail sets texts that have already gone through tr.
    // The hint lambda copies the pointer b, which ends with the loop, and reads the tooltip when
    // the hint is asked for, so it shows the current reason.
    for (HintButton* b : {charge_, craft_, ban_}) {
        b->set_custom_minimum_size({92.0f, 44.0f});
        b->set_focus_mode(engine::FocusMode::None);
        b->set_auto_translate(false);
        b->show_hint.connect(this, [b] { svc().global.show_info(engine::tr("HINT"), b->tooltip_text()); });
    }
    charge_->pressed.connect(this, [this] { charge_pressed(); });
    craft_->pressed.connect(this, [this] { craft_pressed(); });
    ban_->pressed.connect(this, [this] { ban_pressed(); });
    right_->set_visible(false);

    confirm_ = make_child<ConfirmPop>("Confirm");
    confirm_->accept_cancel = true;
    confirm_->set_title("ADD_CHARGE_SLOT");
    // can_afford_ was set when the question was opened. buy_slot has the final say on payment and
    // the cap, and the sound plays only if it succeeds.
    confirm_->on_confirm.connect(this, [this] {
        if (!can_afford_) return;
        if (svc().relics.buy_slot()) svc().sound_player.play_sfx("purchase");
    });
    intro_ = make_child<ConfirmPop>("IntroPop");
    intro_->accept_cancel = true;
    intro_->set_title("RELICS");
    intro_->set_message("RELICS_INTRO");

    Relics& relics = svc().relics;
    // A hidden popup skips this, since show_over refreshes the grids anyway. While visible, the
    // selection is dropped as well, so code that can set off this signal must hold its own copy of
    // the selected key.
    relics.refresh_materials.connect(this, [this] {
        if (!is_visible()) return;
        refresh();
        current_key_.clear();
        right_->set_visible(false);
        relic_grid_->select({});
        material_grid_->select({});
    });
    relics.relic_charge_max_changed.connect(this, [this] { refresh_slots(); });
}

// The key handler is registered here and not in the constructor because the Gui is reached through
// tree().
void RelicsPop::enter_tree() {
    Pop::enter_tree();
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_key(ev); });
}

// Returns true for a direction key while an item is selected, even if move_selection then finds
// nowhere to go. Otherwise it returns false and leaves the event unhandled.
bool RelicsPop::on_key(const engine::InputEvent& ev) {
    if (!is_visible_in_tree() || current_key_.empty()) return false;
    const engine::ActionMap& map = engine::action_map();
    if (map.is_press(ev, "ui_left", true)) move_selection(-1, 0);
    else if (map.is_press(ev, "ui_right", true)) move_selection(1, 0);
    else if (map.is_press(ev, "ui_up", true)) move_selection(0, -1);
    else if (map.is_press(ev, "ui_down", true)) move_selection(0, 1);
    else return false;
    return true;
}

// Each opening starts with nothing selected; the grids are filled later, in show_over.
void RelicsPop::pop() {
    Pop::pop();
    current_key_.clear();
    right_->set_visible(false);
}

void RelicsPop::show_over() {
    Pop::show_over();
    refresh();
    Relics& relics = svc().relics;
    // The introduction opens by itself once, until something resets intro_read; the "?" button
    // opens it at other times.
    if (!relics.intro_read) {
        intro_->pop();
        relics.intro_read = true;
    }
}

// Kept apart from refresh so that a change in the number of slots updates the counter and button
// without rebuilding the grids or touching the selection.
void RelicsPop::refresh_slots() {
    const Relics& relics = svc().relics;
    charge_count_->set_text(engine::format_text("(%d/%d)", {static_cast<int>(relics.pinned_relics.size()), relics.max_pinned()}));
    add_slot_->set_visible(!relics.ruby_count_update_maxed());
}

void RelicsPop::refresh() {
    const Relics& relics = svc().relics;
    material_grid_->init(Relics::TYPE::MATERIAL, relics.materials, false, COLUMNS);
    relic_grid_->init(Relics::TYPE::RELIC, relics.relics, false, COLUMNS, true);
    refresh_slots();
}

// The type is worked out from the key, so the selection needs no stored type. A key present in
// both tables would count as a material.
bool RelicsPop::is_material(std::string_view key) const { return svc().relics.material_row(key) != nullptr; }

void RelicsPop::select_item(Relics::TYPE type, std::string_view key, bool double_click) {
    right_->set_visible(true);
    // key must not be a view of current_key_: this assignment can replace that buffer while key is
    // still read below. The button handlers therefore pass a local copy.
    current_key_ = std::string(key);
    Relics& relics = svc().relics;
    if (type == Relics::TYPE::RELIC) {
        relic_grid_->select({current_key_});
        // Selecting a relic also highlights the materials for its next level. For a maxed relic
        // the list stays empty, which clears the highlight in the material grid.
        std::vector<std::string> needs;
        if (!relics.maxed(key))
            for (const auto& [m, _] : relics.craft_materials(key)) needs.push_back(m);
        material_grid_->select(needs);
    } else {
        material_grid_->select({current_key_});
        relic_grid_->select({});
    }
    show_detail();
    // A double click toggles the charge. charge_pressed calls select_item again without the
    // double-click flag, so this does not recurse further.
    if (double_click && type == Relics::TYPE::RELIC) charge_pressed();
    detail_->scroll_to_top();
}

void RelicsPop::show_detail() {
    Relics& relics = svc().relics;
    const std::string& key = current_key_;
    const bool material = is_material(key);
    // Materials have no actions, so the whole row is hidden and the early return below can leave
    // the buttons' state stale.
    button_row_->set_visible(!material);
    preview_->set_texture(ScreenText::picture(relics.icon_texture(key)));
    if (material) {
        detail_->set_text(relics.material_info(key, true));
        return;
    }
    std::string text = relics.relic_info(key, true);
    if (!relics.maxed(key)) text += "\n\n" + engine::tr("CRAFT_MATERIALS") + "\n" + relics.craft_materials_info(key);
    detail_->set_text(text);

    const bool in_game = svc().difficulty.has_game();
    const std::string in_battle = " " + engine::tr("IN_BATTLE");
    charge_->set_text(engine::tr(contains(relics.pinned_relics, key) ? "UNCHARGE" : "CHARGE"));
    // The running game is tested first, so its reason is shown even for a relic that is not
    // crafted.
    if (in_game) charge_->disable(true, engine::tr("CANNOT_CHARGE_DURING_GAME"), in_battle);
    else if (!relics.crafted(key)) charge_->disable(true, engine::tr("NOT_CRAFTED"));
    else charge_->disable(false);

    // Maxed is tested before can_craft, so a finished relic says so instead of reporting
    // insufficient materials.
    if (relics.maxed(key)) {
        craft_->set_text(engine::tr("MAXED"));
        craft_->disable(true, engine::tr("MAXED"));
    } else {
        craft_->set_text(engine::tr("CRAFT"));
        if (relics.can_craft(key)) craft_->disable(false);
        else craft_->disable(true, engine::tr("INSUFFICIENT_MATERIALS"));
    }

    ban_->set_visible(svc().global_tree.ban_relics());
    ban_->set_text(engine::tr(relics.banned(key) ? "UNBAN" : "BAN"));
    if (in_game) ban_->disable(true, engine::tr("CANNOT_BAN_DURING_GAME"), in_battle);
    else if (!relics.crafted(key)) ban_->disable(true, engine::tr("NOT_CRAFTED"));
    else ban_->disable(false);
}

void RelicsPop::charge_pressed() {
    Relics& relics = svc().relics;
    const std::string key = current_key_;
    // The conditions that disable the button are checked again because a double click arrives here
    // without going through the button.
    if (key.empty() || is_material(key) || !relics.crafted(key) || svc().difficulty.has_game()) return;
    if (contains(relics.pinned_relics, key)) {
        remove(relics.pinned_relics, key);
    } else {
        relics.pin_relic(key);
        // Charging lifts a ban and banning removes the charge, so these two handlers do not leave
        // a relic in both lists.
        remove(relics.banned_relics, key);
    }
    refresh();
    select_item(Relics::TYPE::RELIC, key);
}

void RelicsPop::ban_pressed() {
    Relics& relics = svc().relics;
    const std::string key = current_key_;
    if (key.empty() || is_material(key) || !relics.crafted(key) || svc().difficulty.has_game()) return;
    if (contains(relics.banned_relics, key)) {
        remove(relics.banned_relics, key);
    } else {
        relics.banned_relics.push_back(key);
        remove(relics.pinned_relics, key);
    }
    refresh();
    select_item(Relics::TYPE::RELIC, key);
}

void RelicsPop::craft_pressed() {
    Relics& relics = svc().relics;
    const std::string key = current_key_;
    // craft does the checking and changes nothing when it returns false, so a failed attempt
    // leaves the screen as it was.
    if (key.empty() || is_material(key) || !relics.craft(key)) return;
    refresh();
    select_item(Relics::TYPE::RELIC, key);
    // Comes after refresh, which initialises the grid again, so the call acts on the rebuilt grid.
    relic_grid_->craft(key);
}

void RelicsPop::add_slot_pressed() {
    const Relics& relics = svc().relics;
    const int price = relics.cost_ruby();
    // Remembered for the confirm handler. The question opens even when the price is too high, with
    // an extra line saying so. The price grows with each slot bought: 50 for the first, 150 when
    // ruby_count_update is 2.
    can_afford_ = svc().currencies.can_afford_purchase(price);
    std::string message = ScreenText::fill_one(
        engine::tr("ADD_CHARGE_SLOT_DETAIL"),
        Util::add_color_and_bold(engine::format_text("%d %s", {price, engine::tr("RUBY")})));
    if (!can_afford_) message += "\n" + Util::add_color("[i]" + engine::tr("INSUFFICIENT_RUBY") + "[/i]");
    confirm_->set_message(message);
    confirm_->init();
    confirm_->pop();
}

void RelicsPop::move_selection(int column_step, int row_step) {
    if (current_key_.empty()) return;
    BagItems* grid = is_material(current_key_) ? material_grid_ : relic_grid_;
    const std::vector<std::string>& keys = grid->showing_keys;
    const auto found = std::find(keys.begin(), keys.end(), current_key_);
    // The selected item may have been hidden by a refresh: nothing to move from.
    if (found == keys.end()) return;
    const int i = static_cast<int>(found - keys.begin());
    const int n = static_cast<int>(keys.size());
    // Rounds up, so a partly filled last row counts. Adding rows and COLUMNS before the remainders
    // keeps a step of -1 from giving a negative index.
    const int rows = (n + COLUMNS - 1) / COLUMNS;
    const int row = (i / COLUMNS + row_step + rows) % rows;
    const int col = (i % COLUMNS + column_step + COLUMNS) % COLUMNS;
    int j = row * COLUMNS + col;
    // The target is a gap in the last row. With 8 columns and 20 items, down from 13 gives 21 and
    // wraps to 5; up from 5 also gives 21 and settles on 13. Right from 19 gives 20 and returns to
    // 16, and left from 16 gives 23 and stops at 19. Subtracting COLUMNS cannot go below zero, as
    // a vertical step meets a gap only when there are at least two rows.
    if (j >= n) {
        if (row_step > 0) j = col;
        else if (row_step < 0) j -= COLUMNS;
        else if (column_step > 0) j = row * COLUMNS;
        else j = n - 1;
    }
    select_item(grid->type, keys[static_cast<std::size_t>(j)]);
}

}  // namespace game
