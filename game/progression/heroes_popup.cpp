/*
 * Shows the roster as tiles, spends hero coins on summons and lets the player choose the daily
 * hero. init is the common repaint for the summon buttons, power line, roster and selection grid;
 * it runs on opening, on can_refresh, and after a rate-up toggle, a confirmed daily hero or a
 * finished reveal. summon pays, stores the drawn heroes and saves before it starts reveal, a
 * coroutine that lays out the result tiles one by one. Raising reveal_generation_ tells a reveal
 * that is still waiting to stop. The result and selection panels close before the popup itself
 * does.
 */
#include "game/progression/heroes_popup.hpp"

#include <algorithm>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/util/random.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/free_later.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/touch_scroll_container.hpp"

namespace game {

namespace {

// Collects the direct children of type T in child order, which rebuild_roster relies on to match
// tiles to keys by index. Children queued for deletion are left out, so a tile on its way out is
// not reused or counted.
template <class T>
std::vector<T*> children_of(engine::Node* parent) {
    std::vector<T*> out;
    for (std::size_t i = 0; i < parent->child_count(); ++i)
        if (auto* c = dynamic_cast<T*>(parent->child(i)); c && !c->is_queued_for_deletion()) out.push_back(c);
    return out;
}

// Takes the keys by value and returns them ordered by heroes.compare, which serves as the
// less-than test and so must be a strict ordering. Keys that compare equal keep their given order.
std::vector<std::string> sorted(std::vector<std::string> keys) {
    const Heroes& heroes = svc().heroes;
    std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return heroes.compare(a, b); });
    return keys;
}

}  // namespace

// Builds the roster, the summon row and the two panels, which start hidden. Texts that depend on
// coins or on the daily hero are left for init and check_buttons.
HeroesPopup::HeroesPopup(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("MANAGE_HEROES");
    auto* top = content()->make_child<engine::HBoxContainer>("Top");
    top->add_theme_constant_override("separation", 12);
    daily_icon_button_ = top->make_child<engine::Button>("", "DailyHero");
    daily_icon_button_->set_custom_minimum_size({64.0f, 64.0f});
    daily_icon_button_->set_focus_mode(engine::FocusMode::None);
    daily_icon_button_->set_tooltip_text("DAILY_HERO");
    daily_icon_ = daily_icon_button_->make_child<CutTextureRect>("Icon");
    daily_icon_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, 4.0f);
    // The icon covers its button, so it has to ignore the mouse for presses to reach the button.
    daily_icon_->set_mouse_filter(engine::MouseFilter::Ignore);
    daily_icon_button_->pressed.connect(this, [this] { daily_hero_pressed(); });
    rate_up_ = top->make_child<engine::CheckBox>("RATE_UP", "RateUp");
    rate_up_->set_focus_mode(engine::FocusMode::None);
    // The flag is stored before init, which reads it when it marks the daily hero's tile.
    rate_up_->toggled.connect(this, [this](bool on) {
        svc().heroes.use_rate_up = on;
        init();
    });
    all_power_ = top->make_child<engine::Label>("", "AllPower");
    all_power_->set_auto_translate(false);
    top->make_child<engine::Control>("Gap")->set_h_size_flags(engine::kSizeExpandFill);
    recycler_ = top->make_child<engine::Button>("RECYCLE", "Recycler");
    recycler_->set_focus_mode(engine::FocusMode::None);
    recycler_->pressed.connect(this, [this] { open_recycler.emit(); });

    roster_scroll_ = content()->make_child<TouchScrollContainer>("Roster");
    roster_scroll_->set_custom_minimum_size({860.0f, 320.0f});
    roster_scroll_->set_v_size_flags(engine::kSizeExpandFill);
    // The popup keeps its width whatever the tiles' names ask for.
    roster_scroll_->set_horizontal_mode(engine::ScrollContainer::ScrollMode::Auto);
    roster_ = roster_scroll_->make_child<engine::GridContainer>(6, "Grid");
    roster_->add_theme_constant_override("h_separation", 8);
    roster_->add_theme_constant_override("v_separation", 8);

    auto* buttons = content()->make_child<engine::HBoxContainer>("Summon");
    buttons->set_alignment(engine::BoxContainer::Alignment::Center);
    buttons->add_theme_constant_override("separation", 16);
    // summon_ receives the buttons in the order of the counts array in check_buttons, which
    // matches them by index. The labels are written there too.
    for (int count : {COUNT_1, COUNT_2, COUNT_3}) {
        auto* b = buttons->make_child<engine::Button>("", "Summon");
        b->set_auto_translate(false);
        b->set_custom_minimum_size({180.0f, 48.0f});
        b->set_focus_mode(engine::FocusMode::None);
        b->set_icon(engine::textures().load("art/currencies/hero_coin.png"));
        b->set_icon_size({26.0f, 26.0f});
        b->pressed.connect(this, [this, count] { summon(count); });
        summon_.push_back(b);
    }

    // Both panels are children of the popup and not of content(), so they take the popup's full
    // area, less a 24 pixel margin.
    result_panel_ = make_child<engine::PanelContainer>("Result");
    result_panel_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, 24.0f);
    auto* result_box = result_panel_->make_child<engine::VBoxContainer>("Box");
    result_list_ = result_box->make_child<engine::GridContainer>(6, "List");
    result_list_->set_v_size_flags(engine::kSizeExpandFill);
    auto* result_row = result_box->make_child<engine::HBoxContainer>("Buttons");
    result_row->set_alignment(engine::BoxContainer::Alignment::Center);
    again_ = result_row->make_child<engine::Button>("SUMMON_AGAIN", "Again");
    again_->set_focus_mode(engine::FocusMode::None);
    again_->pressed.connect(this, [this] { summon_again(); });
    result_close_ = result_row->make_child<engine::Button>("CLOSE", "Close");
    result_close_->set_focus_mode(engine::FocusMode::None);
    result_close_->pressed.connect(this, [this] { close_step(); });
    result_panel_->set_visible(false);

    selection_panel_ = make_child<engine::PanelContainer>("Selection");
    selection_panel_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, 24.0f);
    auto* selection_box = selection_panel_->make_child<engine::VBoxContainer>("Box");
    selection_scroll_ = selection_box->make_child<TouchScrollContainer>("Scroll");
    selection_scroll_->set_v_size_flags(engine::kSizeExpandFill);
    selection_ = selection_scroll_->make_child<engine::GridContainer>(6, "Grid");
    auto* confirm = selection_box->make_child<engine::Button>("CONFIRM", "Confirm");
    confirm->set_h_size_flags(engine::kSizeShrinkCenter);
    confirm->set_focus_mode(engine::FocusMode::None);
    confirm->pressed.connect(this, [this] { confirm_daily_hero(); });
    selection_panel_->set_visible(false);

    Services& s = svc();
    s.times.can_refresh.connect(this, [this] { init(); });
    // A change of currency updates the summon buttons alone and leaves the tiles as they are.
    s.currencies.number_changed.connect(this, [this] { check_buttons(); });
}

std::vector<HeroItem*> HeroesPopup::roster_tiles() const { return children_of<HeroItem>(roster_); }
std::vector<HeroItem*> HeroesPopup::result_tiles() const { return children_of<HeroItem>(result_list_); }
std::vector<HeroItem*> HeroesPopup::selection_tiles() const { return children_of<HeroItem>(selection_); }

// The base call comes first because init returns at once while the popup is not visible. The check
// box is synced without a signal, as its handler would run init a second time.
void HeroesPopup::show_over() {
    Pop::show_over();
    rate_up_->set_pressed_no_signal(svc().heroes.use_rate_up);
    init();
}

// Closing the popup saves, which covers pins, bans and the daily hero choice made while it was
// open.
void HeroesPopup::do_hide() {
    Pop::do_hide();
    svc().global.save_all();
}

// COUNT_1 marks the button that spends the whole stock: with 37 coins it offers 37, and with none
// it reads 1 and is disabled. The other two keep their fixed counts and are enabled when the coins
// reach them.
void HeroesPopup::check_buttons() {
    const double scrolls = svc().currencies.hero_coin();
    const Global& g = svc().global;
    const int counts[] = {COUNT_1, COUNT_2, COUNT_3};
    for (std::size_t i = 0; i < summon_.size(); ++i) {
        const double n = counts[i] == COUNT_1 ? std::max(scrolls, 1.0) : counts[i];
        summon_[i]->set_text(engine::format_text("%s ×%s", {engine::tr("SUMMON"), g.number(n, false)}));
        summon_[i]->set_disabled(scrolls < n);
    }
}

// Repaints from the services and does nothing while hidden, so the can_refresh connection costs
// little then; show_over catches up on the next opening.
void HeroesPopup::init() {
    if (!is_visible()) return;
    check_buttons();
    Heroes& heroes = svc().heroes;
    const double b = heroes.all_hero_damage_boost();
    // A factor of 1 means no boost, so the line is shown just for values above it.
    all_power_->set_visible(b > 1.0);
    all_power_->set_text("(" + ScreenText::fill_one(engine::tr("ALL_SKILL_POWER_M"), Util::number(b, false)) + ")");
    const std::string daily = heroes.daily_hero();
    const Heroes::HeroRow* row = heroes.find(daily);
    daily_icon_->set_cut_icon(row ? row->icon : nullptr);
    if (row && !row->change_color.empty()) daily_icon_->change_color(row->change_color);
    else daily_icon_->change_color(std::nullopt);
    rebuild_roster();
    rebuild_selection();
    // Runs after rebuild_selection so that newly made tiles get their outline too. It also sets
    // the pending pick to the present daily hero.
    outline_selection(daily);
}

// Fits the tiles to the sorted keys while reusing those that exist: going from 10 heroes to 12
// creates two tiles, and going from 12 to 10 removes the last two.
void HeroesPopup::rebuild_roster() {
    Services& s = svc();
    Heroes& heroes = s.heroes;
    recycler_->set_visible(s.ascensions.open_recycler());
    std::vector<std::string> keys;
    // Keys with no hero row are skipped, so each tile has a row to draw from.
    for (const auto& [k, _] : heroes.all_heroes())
        if (heroes.find(k)) keys.push_back(k);
    heroes.sorted_keys = sorted(keys);
    // Taken before any tile is added, so its size is the old count that the removal loop below
    // depends on.
    std::vector<HeroItem*> tiles = roster_tiles();
    for (std::size_t i = 0; i < heroes.sorted_keys.size(); ++i) {
        HeroItem* tile = i < tiles.size() ? tiles[i] : nullptr;
        if (!tile) {
            tile = roster_->make_child<HeroItem>("Hero");
            // Connected when a tile is made and not on reuse, which would make one click fire
            // several times. The key arrives with the signal, so a tile may stand for another hero
            // later.
            tile->clicked.connect(this, [this](const std::string& k) { hero_clicked(k, true); });
            tile->pinned.connect(this, [this](bool on, const std::string& k) {
                if (svc().global_tree.max_pinned_hero() <= 0) return;
                svc().heroes.set_default(k, on);
                refresh_marks();
            });
            tile->banned.connect(this, [this](bool on, const std::string& k) {
                if (!svc().global_tree.ban_heroes()) return;
                svc().heroes.ban_hero(k, on);
                refresh_marks();
            });
        }
        tile->init(heroes.sorted_keys[i], "", 188.0f);
        tile->show_stars(heroes.rank(heroes.sorted_keys[i]));
        // The tile is the door to the hero's screen.
        tile->enable_button(true);
    }
    for (std::size_t i = heroes.sorted_keys.size(); i < tiles.size(); ++i) {
        // remove_child detaches the tile at once, so refresh_marks no longer finds it, while the
        // object itself is released later.
        free_later(roster_->remove_child(tiles[i]));
    }
    refresh_marks();
}

// Updates the badges on the existing tiles without sorting or rebuilding, which is enough after a
// pin or ban. A tile shines when its hero can rank up or has a node to learn.
void HeroesPopup::refresh_marks() {
    Services& s = svc();
    Heroes& heroes = s.heroes;
    const std::string daily = heroes.daily_hero();
    const bool can_pin = s.global_tree.max_pinned_hero() > 0, can_ban = s.global_tree.ban_heroes();
    for (HeroItem* tile : roster_tiles()) {
        const std::string& k = tile->current();
        tile->show_rate_up(k == daily && heroes.use_rate_up);
        const auto& pins = heroes.pinned_heroes();
        tile->show_pin(can_pin, std::find(pins.begin(), pins.end(), k) != pins.end());
        tile->show_ban(can_ban, heroes.banned(k));
        tile->shining(heroes.can_rank_up(k) || heroes.can_learn_node(k));
    }
}

// Equal counts are taken to mean that the grid is current, so the usual init skips this work.
// Otherwise the tiles are made anew from the heroes that are not locked.
void HeroesPopup::rebuild_selection() {
    Heroes& heroes = svc().heroes;
    if (selection_tiles().size() == heroes.available_heroes().size()) return;
    Util::clear_children(selection_);
    std::vector<std::string> keys;
    for (const Heroes::HeroRow& row : heroes.HEROES)
        if (!heroes.locked(row.key)) keys.push_back(row.key);
    for (const std::string& k : sorted(keys)) {
        auto* tile = selection_->make_child<HeroItem>("Hero");
        tile->init(k, "", 120.0f, 140.0f);
        tile->clicked.connect(this, [this](const std::string& key) { outline_selection(key); });
    }
}

// Records the pending pick and outlines its tile, clearing the others. Heroes learns of the pick
// when confirm_daily_hero runs.
void HeroesPopup::outline_selection(std::string_view key) {
    current_selected_daily_hero_ = std::string(key);
    for (HeroItem* tile : selection_tiles()) tile->show_out(tile->current() == key);
}

// A drag that ends on a roster tile also arrives as a click. When the container reports scrolling,
// the click is swallowed and the counter reset, so the next tap can open the hero. Result tiles
// lie outside that container and pass false.
void HeroesPopup::hero_clicked(const std::string& key, bool from_roster) {
    if (from_roster && roster_scroll_->scrolled()) {
        roster_scroll_->event_count = 0;
        return;
    }
    show_hero.emit(key);
}

// Without the your_daily_hero unlock the button opens the daily hero's own screen. With it the
// selection panel opens, unless results are on show.
void HeroesPopup::daily_hero_pressed() {
    Services& s = svc();
    if (!s.global_tree.your_daily_hero()) {
        show_hero.emit(s.heroes.daily_hero());
        return;
    }
    if (result_panel_->is_visible()) return;
    outline_selection(s.heroes.daily_hero());
    selection_panel_->set_visible(true);
}

// The pick is stored before init, because init calls outline_selection with the daily hero and so
// overwrites current_selected_daily_hero_.
void HeroesPopup::confirm_daily_hero() {
    selection_panel_->set_visible(false);
    svc().heroes.selected_daily_hero = current_selected_daily_hero_;
    init();
}

// Closes one layer per call: the results, else the selection, else the popup.
void HeroesPopup::close_step() {
    if (result_panel_->is_visible()) {
        result_panel_->set_visible(false);
        // A reveal still waiting finds a different number when it resumes and adds no more tiles
        // to the cleared list.
        ++reveal_generation_;
        Util::clear_children(result_list_);
    } else if (selection_panel_->is_visible()) {
        selection_panel_->set_visible(false);
    } else {
        hide_pop();
    }
}

// While a panel is open, the popup's own close button takes away that panel alone. This also works
// during a reveal, when the result panel's close button is hidden.
void HeroesPopup::on_close_pressed() {
    if (result_panel_->is_visible() || selection_panel_->is_visible()) {
        close_step();
        return;
    }
    Pop::on_close_pressed();
}

// Pays for and draws count heroes; COUNT_1 stands for the whole stock, but at least 1. Too few
// coins or a refused payment returns before anything has changed here.
void HeroesPopup::summon(int count) {
    Services& s = svc();
    const double scrolls = s.currencies.hero_coin();
    const auto n = static_cast<long long>(count == COUNT_1 ? std::max(scrolls, 1.0) : count);
    if (scrolls < static_cast<double>(n) || !s.currencies.cost("hero_coin", -static_cast<double>(n))) return;
    Util::clear_children(result_list_);
    // Holds the number really drawn, so 37 coins spent through the COUNT_1 button store 37.
    current_count_ = static_cast<int>(n);
    // Comes after the payment, since a number_changed sent from there would run check_buttons and
    // could enable the buttons again.
    for (engine::Button* b : summon_) b->set_disabled(true);
    // A fresh random source, not the whole second: two summons in one second draw apart.
    engine::global_random().randomize();
    s.sound_player.play_sfx("summon_heroes");
    // The result maps each drawn hero to a number of copies, so drawing one hero 7 times gives one
    // entry of 7 and later one tile marked ×7.
    const nlohmann::ordered_json drawn = Util::batch_random(n, s.heroes.summon_weights());
    std::vector<std::pair<std::string, long long>> got;
    for (const auto& [k, v] : drawn.items()) {
        const long long copies = v.get<long long>();
        s.heroes.add(k, copies);
        got.emplace_back(k, copies);
    }
    // Saved before the reveal starts, so closing the popup halfway through does not cost the
    // player a hero.
    s.global.save_all();
    std::stable_sort(got.begin(), got.end(), [&](const auto& a, const auto& b) { return s.heroes.compare(a.first, b.first); });
    // Raising the number makes an earlier reveal stop; the new one carries its own copy for
    // comparison.
    const std::uint64_t generation = ++reveal_generation_;
    engine::run(this, [this, got = std::move(got), generation]() mutable { return reveal(std::move(got), generation); });
}

// Takes the list by value, so the coroutine's frame owns it across the waits. There is one wait
// before the first tile and one after each, so 10 heroes take 11 steps.
engine::Task HeroesPopup::reveal(std::vector<std::pair<std::string, long long>> drawn, std::uint64_t generation) {
    result_close_->set_visible(false);
    result_panel_->set_visible(true);
    co_await engine::wait(REVEAL_STEP);
    Heroes& heroes = svc().heroes;
    for (const auto& [key, copies] : drawn) {
        // Checked after every wait, because the player may have closed the panel or the popup
        // state may have moved on in the meantime.
        if (generation != reveal_generation_ || !result_panel_->is_visible()) break;
        auto* tile = result_list_->make_child<HeroItem>("Hero");
        tile->init(key, engine::format_text("×%d", {copies}), 120.0f, 140.0f);
        tile->show_rate_up(key == heroes.daily_hero() && heroes.use_rate_up);
        tile->clicked.connect(this, [this](const std::string& k) { hero_clicked(k, false); });
        tile->enable_button(true);
        tile->tween_bg();
        co_await engine::wait(REVEAL_STEP);
    }
    // With another number in force, the panel belongs to a newer summon or has been closed, so the
    // close button and the roster are left alone.
    if (generation != reveal_generation_) co_return;
    result_close_->set_visible(true);
    init();
    // init returns early while the popup is hidden; this call sets the summon buttons in that case
    // as well.
    check_buttons();
}

}  // namespace game
