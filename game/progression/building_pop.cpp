/*
 * Shows one building at a time in a popup, with its text, an upgrade button and up to two extra
 * buttons. show_building() stores the current key and derives all texts and button states from the
 * shared services; the press handlers then act on that stored key. Clicks, shortcut keys and the
 * hold timer all end in the same handlers, which check the button state themselves. The popup
 * changes no level and takes no gold: it emits level_up and then redraws itself from the state it
 * finds.
 */
#include "game/progression/building_pop.hpp"

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/hint_button.hpp"

namespace game {

BuildingPop::BuildingPop(std::string name) : Pop(std::move(name)) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->set_v_size_flags(engine::kSizeExpandFill);
    body->add_theme_constant_override("separation", 16);
    icon_ = body->make_child<engine::TextureRect>(0, "Icon");
    icon_->set_custom_minimum_size({180.0f, 180.0f});
    icon_->set_expand(true);
    icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    icon_->set_v_size_flags(engine::kSizeShrinkCenter);
    description_ = body->make_child<engine::RichTextLabel>("", "Description");
    description_->set_h_size_flags(engine::kSizeExpandFill);
    description_->set_v_size_flags(engine::kSizeExpandFill);
    description_->set_scroll_active(true);
    auto* buttons = content()->make_child<engine::HBoxContainer>("Buttons");
    buttons->set_alignment(engine::BoxContainer::Alignment::Center);
    buttons->add_theme_constant_override("separation", 16);
    upgrade_ = buttons->make_child<HintButton>("", "Upgrade");
    extra1_ = buttons->make_child<HintButton>("", "Extra");
    extra2_ = buttons->make_child<HintButton>("", "Extra2");
    // Texts are set already translated or as formatted numbers, hence no automatic translation.
    // The hint reads the tooltip at the moment it is asked for, so it shows what show_building()
    // set last.
    for (HintButton* b : {upgrade_, extra1_, extra2_}) {
        b->set_custom_minimum_size({170.0f, 48.0f});
        b->set_focus_mode(engine::FocusMode::None);
        b->set_auto_translate(false);
        b->show_hint.connect(this, [b] { svc().global.show_info(engine::tr("HINT"), b->tooltip_text()); });
    }
    upgrade_->set_icon(engine::textures().load("art/currencies/gold.png"));
    upgrade_->set_icon_size({26.0f, 26.0f});
    upgrade_->pressed.connect(this, [this] { upgrade_pressed(); });
    upgrade_->button_down.connect(this, [this] { upgrade_down(); });
    upgrade_->button_up.connect(this, [this] { upgrade_up(); });
    extra1_->pressed.connect(this, [this] { extra_pressed(1); });
    extra2_->pressed.connect(this, [this] { extra_pressed(2); });
    repeat_ = make_child<engine::Timer>("Repeat");
    // One shot, because the first wait and the following ones differ; on_repeat() starts the timer
    // again itself.
    repeat_->set_one_shot(true);
    repeat_->timeout.connect(this, [this] { on_repeat(); });
}

// The key handler is registered here since it needs the tree, which the constructor does not have
// yet.
void BuildingPop::enter_tree() {
    Pop::enter_tree();
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_key(ev); });
}

// Echo events are skipped, so holding U buys once; only holding the button with the pointer
// repeats. The three shortcuts return true even when the handler refuses the press.
bool BuildingPop::on_key(const engine::InputEvent& ev) {
    const auto* k = ev.as<engine::KeyEvent>();
    if (!k || !k->pressed || k->echo || !is_visible_in_tree()) return false;
    switch (k->keycode) {
        case 'u': upgrade_pressed(); return true;
        case 'e': extra_pressed(1); return true;
        case 't': extra_pressed(2); return true;
        default: return false;
    }
}

// With popup false the contents are redrawn in place, without scrolling to the top or calling
// pop(), as needed after each upgrade.
void BuildingPop::show_building(std::string_view key, bool popup) {
    current_name_ = std::string(key);
    const BuildingBoosts& buildings = svc().building_boosts;
    const BuildingBoosts::Building* row = BuildingBoosts::row(key);
    if (!row) return;
    const int level = buildings.level(key);
    const bool unlocked = buildings.unlocked(key);

    icon_->set_texture(engine::textures().load(BuildingNode::texture_path(key)));
    // A locked building is a dark shape; a statue wears its element's colour.
    icon_->set_self_modulate(unlocked ? buildings.statue_color(key) : engine::Color{0.0f, 0.0f, 0.0f, 1.0f});

    std::string text = ScreenText::fill(engine::tr(row->description), {{"extra", buildings.origin_building_name(key)}});
    if (level > 0) text += "\n" + buildings.building_boost_info(key);
    description_->set_text(text);
    title_label()->set_text(buildings.building_name(key));

    const Global& g = svc().global;
    // The price is that of the next level: at level 3 this asks for the cost of level 4. The text
    // is replaced below by LOCKED or MAXED, but stays visible when only the gold is lacking.
    const double price = BuildingBoosts::cost(key, level + 1);
    const std::string price_text = g.number(price, false);
    upgrade_->set_text(price_text);
    upgrade_->set_tooltip_text("(U)");
    // The first rule that holds decides the button.
    if (!unlocked) {
        upgrade_->set_text(engine::tr("LOCKED"));
        upgrade_->disable(true, buildings.unlock_hint(key));
    } else if (buildings.maxed(key)) {
        upgrade_->set_text(engine::tr("MAXED"));
        upgrade_->set_tooltip_text("");
        upgrade_->disable(true);
    } else if (buildings.castle_can_not_ungrade(key)) {
        upgrade_->set_text(engine::tr("LOCKED"));
        upgrade_->disable(true, engine::tr("INSUFFICIENT_WORKSHOP"));
    } else if (buildings.reach_castle_level(key)) {
        upgrade_->set_text(engine::tr("LOCKED"));
        upgrade_->disable(true, engine::tr("INSUFFICIENT_TOWN_HALL"));
    } else if (svc().currencies.gold() < price) {
        upgrade_->disable(true, engine::tr("INSUFFICIENT_GOLD"));
    } else {
        upgrade_->disable(false, "(U)");
    }
    show_extra_button(extra1_, 1);
    show_extra_button(extra2_, 2);
    if (popup) {
        description_->scroll_to_top();
        pop();
    }
}

// The current key must have a table row, as it is used here without a check; show_building()
// returns before this call when there is none.
void BuildingPop::show_extra_button(HintButton* button, int index) {
    const BuildingBoosts& buildings = svc().building_boosts;
    const BuildingBoosts::Building* row = BuildingBoosts::row(current_name_);
    const std::optional<BuildingBoosts::Extra>& extra = index == 2 ? row->extra2 : row->extra;
    if (!extra) {
        button->set_visible(false);
        return;
    }
    const std::string_view shortcut = index == 2 ? "(T)" : "(E)";
    const int level = buildings.level(current_name_);
    // An ascension lifts the level requirement. With unlock_at 3 and level 2, the button is
    // disabled before it and enabled after it.
    const bool enabled = level >= extra->unlock_at || svc().ascensions.ascensioned();
    button->set_visible(true);
    button->set_text(engine::tr(extra->text));
    std::string tip = enabled ? std::string(shortcut)
                              : ScreenText::format(engine::tr("UPGRADE_TO_UNLOCK"),
                                                   {buildings.building_name(current_name_, true), std::to_string(extra->unlock_at)});
    bool disabled = !enabled;
    // Research is a second condition that an ascension does not lift; only test mode skips it.
    // When the level is too low as well, the tip carries both reasons on two lines.
    if (!extra->need_research.empty() && svc().global_tree.unlocked(extra->need_research) == 0 && !svc().test.test()) {
        tip = enabled ? engine::tr("UNLOCK_IN_RESEARCH") : tip + "\n" + engine::tr("UNLOCK_IN_RESEARCH");
        disabled = true;
    }
    button->set_tooltip_text(tip);
    button->disable(disabled, tip);
    // This has to follow the set_visible(true) above, which it overrides. Extras without a named
    // condition stay visible.
    if (extra->unlock_by_func == "has_ascension") button->set_visible(buildings.has_ascension());
    else if (extra->unlock_by_func == "has_badge") button->set_visible(buildings.has_badge());
}

// The guard matters because the U key and the timer come here without passing through the button.
// The redraw follows the signal so that level, price and gold are read again after its handlers
// have run.
void BuildingPop::upgrade_pressed() {
    if (!is_visible() || upgrade_->disabled()) return;
    level_up.emit(current_name_);
    show_building(current_name_, false);
}

void BuildingPop::upgrade_down() { repeat_->start(REPEAT_FIRST); }

void BuildingPop::upgrade_up() { repeat_->stop(); }

// Each round buys one level and arms the next wait. If that purchase disables the button, for
// example because gold ran short, the next timeout finds it disabled and the chain ends.
void BuildingPop::on_repeat() {
    if (!is_visible() || upgrade_->disabled()) {
        repeat_->stop();
        return;
    }
    upgrade_pressed();
    repeat_->start(REPEAT_NEXT);
}

void BuildingPop::extra_pressed(int index) {
    HintButton* button = extra_button(index);
    // The visibility check is not covered by the disabled one: for a building without this extra,
    // show_extra_button() hides the button and leaves its disabled state from the previous
    // building. The E and T keys could otherwise trigger it.
    if (!is_visible() || button->disabled() || !button->is_visible()) return;
    // The popup is closed first, then to_extra() announces the destination.
    hide_pop();
    svc().building_boosts.to_extra(current_name_, index);
}

}  // namespace game
