/*
 * Proposes the bosses of the next ascension, lets the player swap them and starts it. pop() clears
 * the proposal, and show_text() fills an empty one from the timeline and draws it. A click on a
 * sin runs on_meta(), which opens the menu; the pick runs on_menu(), which replaces the sin and
 * draws again, with clicked_ and menu_list_ carrying the state between the two. An open place is
 * held by the tbd() text, and on_start() refuses while one is left.
 */
#include "game/progression/ascension_pop.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascensions.hpp"
#include "game/services.hpp"
#include "game/ui/ui.hpp"

namespace game {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The first sin a player may pick that is neither beaten in this world nor proposed already.
std::string first_free_sin(const Ascensions& a, const std::vector<std::string>& proposal) {
    // The order of SELECTABLE decides which sin is taken. When none is free, the placeholder
    // returned here keeps the Start button disabled.
    for (std::string_view sin : Ascensions::SELECTABLE)
        if (!a.defeated(sin) && !contains(proposal, sin)) return std::string(sin);
    return AscensionPop::tbd();
}

}  // namespace

AscensionPop::AscensionPop(std::string name) : Pop(std::move(name)) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    title_label()->set_text("ASCENSION");
    text_ = content()->make_child<engine::RichTextLabel>("", "Text");
    text_->set_h_size_flags(engine::kSizeExpandFill);
    text_->set_v_size_flags(engine::kSizeExpandFill);
    text_->set_scroll_active(true);
    text_->meta_clicked.connect(this, [this](const std::string& key) { on_meta(key); });
    auto* buttons = content()->make_child<engine::HBoxContainer>("Buttons");
    buttons->set_alignment(engine::BoxContainer::Alignment::Center);
    buttons->add_theme_constant_override("separation", 16);
    export_ = buttons->make_child<engine::Button>(engine::tr("EXPORT_SAVE"), "Export");
    export_->pressed.connect(this, [this] { on_export(); });
    start_ = buttons->make_child<engine::Button>(engine::tr("START"), "Start");
    start_->set_self_modulate(Colors::UI_BUTTON_TINT);
    start_->pressed.connect(this, [this] { on_start(); });
    for (engine::Button* b : {export_, start_}) b->set_custom_minimum_size({170.0f, 48.0f});
    // The menu may reach past the popup's edges, and while it is open the HUD counts it as a
    // popup of its own.
    boss_menu_ = make_child<engine::PopupMenu>("BossMenu");
    boss_menu_->add_to_group(std::string(UI::POP_GROUP));
    boss_menu_->set_clip_contents(false);
    boss_menu_->hide();
    boss_menu_->index_pressed.connect(this, [this](int i) { on_menu(i); });
}

// This text sits in current_bosses_ among the sin keys and is recognised by comparison, so it must
// differ from each of them.
std::string AscensionPop::tbd() { return engine::tr("TBD"); }

void AscensionPop::pop() {
    Pop::pop();
    export_->set_disabled(false);
    export_->set_text(engine::tr("EXPORT_SAVE"));
    // An empty list tells show_text() to load the timeline's own sins; without this the choices of
    // the last opening would stay.
    current_bosses_.clear();
    next_ascension_ = svc().ascensions.ascension + 1;
    show_text();
}

void AscensionPop::show_text() {
    const Ascensions& a = svc().ascensions;
    // A list that already has entries is left alone, which is how the player's picks survive a
    // redraw. The range test guards the index: with ascension at 0 the row at index 1 is read, and
    // past the last row the list stays empty.
    if (current_bosses_.empty() && next_ascension_ >= 0 &&
        next_ascension_ < static_cast<int>(Ascensions::ASCENSIONS().size())) {
        const Ascensions::Timeline& row = Ascensions::ASCENSIONS()[static_cast<std::size_t>(next_ascension_)];
        for (const auto& [difficulty, sin] : row.bosses) current_bosses_.emplace_back(sin);
        // After a new world a sin of this timeline may already have been beaten for an earlier
        // one: each such sin gives way to the first free one, so no place waits for a dead boss.
        const std::vector<std::string> defaults = current_bosses_;
        // Runs over the copy because the list changes inside the loop. The beaten sin is removed
        // and its replacement goes to the end, so of two sins with the first beaten, the second
        // now leads. Each search sees the replacements made before it and so proposes no sin
        // twice.
        for (const std::string& sin : defaults) {
            if (!a.defeated(sin)) continue;
            current_bosses_.erase(std::find(current_bosses_.begin(), current_bosses_.end(), sin));
            current_bosses_.push_back(first_free_sin(a, current_bosses_));
        }
    }
    text_->set_text(a.create_ascension_text(next_ascension_, current_bosses_, true));
    check_start();
}

// One open place is enough to block the start. show_text() calls this after each redraw, so the
// button follows the list.
void AscensionPop::check_start() { start_->set_disabled(contains(current_bosses_, tbd())); }

void AscensionPop::on_export() {
    (void)svc().saves.exporter.export_save(svc().global.save_slot, false);
    // Stays disabled until pop() runs again, which allows one export per opening.
    export_->set_disabled(true);
    export_->set_text(engine::tr("EXPORTED"));
}

void AscensionPop::on_meta(const std::string& key) {
    const Ascensions& a = svc().ascensions;
    // The sins are the story's own in the first world, and timeline 5 has only its last one.
    if (a.new_world <= 0 || a.ascension >= 4) return;
    // on_menu() will look this key up in order to replace it, so it has to be in the proposal. An
    // open place counts as well, as its placeholder is in the list.
    if (!contains(current_bosses_, key)) return;
    clicked_ = key;
    // The list and the menu are filled in step: the item at an index shows the name, and
    // menu_list_ holds the key at that same index. An entry added to one must be added to the
    // other.
    menu_list_.clear();
    boss_menu_->clear();
    for (std::string_view sin : Ascensions::SELECTABLE) {
        if (a.defeated(sin) || contains(current_bosses_, sin)) continue;
        menu_list_.emplace_back(sin);
        boss_menu_->add_item(a.boss_name(sin));
    }
    // Picking this entry gives up a place, which makes its sin available to the other places.
    menu_list_.push_back(tbd());
    boss_menu_->add_item(tbd());
    boss_menu_->popup_centered();
    place_at_mouse(boss_menu_);
}

void AscensionPop::on_menu(int index) {
    if (index < 0 || index >= static_cast<int>(menu_list_.size())) return;
    // With several open places, the first one in the list is filled.
    auto it = std::find(current_bosses_.begin(), current_bosses_.end(), clicked_);
    if (it == current_bosses_.end()) return;
    *it = menu_list_[static_cast<std::size_t>(index)];
    // Follows the replaced entry, so that another pick would still find its place.
    clicked_ = *it;
    boss_menu_->hide();
    show_text();
}

void AscensionPop::on_start() {
    Ascensions& a = svc().ascensions;
    if (!a.can_ascension() || contains(current_bosses_, tbd())) return;
    // The bosses are set before the signal goes out, so its handlers run with the choice already
    // handed over.
    a.setup_bosses(current_bosses_);
    ascension.emit();
    hide_pop();
}

}  // namespace game
