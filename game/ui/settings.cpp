/*
 * Shows the game's settings in three tabs and carries each change to where it takes effect. A
 * setting lives in the save section, in the Global hub or the sound player, and in its widget;
 * on_toggled(), set_volume() and sort_move_buttons() write these together. The constructor builds
 * the widgets without the services, ready() connects those, and init() then reads the section into
 * hub and widgets, again on each load and each opening. refresh() goes the other way, from the hub
 * to the boxes, and only while the popup is visible.
 */
#include "game/ui/settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/signal_registry.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/h_slider.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/tab_container.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/save_json.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/core/version.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/confirm_button.hpp"
#include "game/ui/move_button.hpp"

namespace game {

using P = Settings::Page;

// The check boxes as built: their states are the settings' defaults.
const std::array<Settings::Switch, 33> Settings::SWITCHES = {{
    {"auto_choose", P::Battle, false},
    {"auto_hero", P::Battle, false},
    {"auto_boost", P::Battle, false},
    {"auto_reward", P::Battle, false},
    {"auto_relics", P::Battle, false},
    {"auto_show_hero_traits", P::Battle, false},
    {"quick_choose_hero_boost", P::Battle, false},
    {"auto_restart", P::Battle, true},
    {"faster_restart", P::Battle, false},
    {"auto_add_difficulty", P::Battle, false},
    {"exclude_gold", P::Battle, false},
    {"touch_damage", P::Battle, true},
    {"slow_down_on_wave_finished", P::Battle, true},
    {"show_synergy", P::Common, true},
    {"weather_panel", P::Common, true},
    {"day_night", P::Common, true},
    {"damage_number", P::Common, true},
    {"other_number", P::Common, true},
    {"other_text", P::Common, true},
    {"raw_number", P::Common, true},
    {"scientific_notation", P::Common, false},
    {"screen_shake", P::Performance, true},
    {"show_projectiles", P::Performance, true},
    {"less_effect", P::Performance, false},
    {"lower_fps", P::Performance, false},
    {"show_cloud", P::Performance, true},
    {"screen_vignette", P::Performance, true},
    {"wanderers", P::Performance, true},
    {"screen_saver", P::Performance, false},
    {"notifications", P::Common, true},
    {"other_notifications", P::Common, true},
    {"mute_heroes", P::Common, false},
    {"bigger_font", P::Common, true},
}};

namespace {

// These names serve as bus, node name and button text at once. slider() and volume_label() know no
// others and return null for them.
constexpr std::string_view BGM = "BGM";
constexpr std::string_view SFX = "SFX";
// The HUD counts the members of this group as open popups.
constexpr std::string_view POP_GROUP = "pop";
// The automation switches that live in the row shown with the master switch.
constexpr std::array<std::string_view, 6> ROW_SWITCHES = {"auto_hero",           "auto_boost",
                                                          "auto_reward",         "auto_relics",
                                                          "auto_show_hero_traits", "quick_choose_hero_boost"};

// True for the settings that have a row in the order list. They are kept out of defaults_ unless
// SWITCHES names them too, so a missing one is not filled in.
bool is_order_key(std::string_view key) {
    return std::any_of(C::AUTO_CHOOSE.begin(), C::AUTO_CHOOSE.end(), [&](const auto& r) { return r.setting == key; });
}

bool contains(std::span<const std::string_view> list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// If the translated text and its arguments do not fit together, the bare key is shown in place of
// a half-filled text.
std::string format_tr(std::string_view key, const std::vector<engine::FormatArg>& args) {
    std::string error;
    std::string out = engine::format_text(engine::tr(key), args, error);
    return error.empty() ? out : std::string(key);
}

// Saves come back with every number as a real: a whole real counts as a whole number.
std::optional<long long> whole_number(const Json& v) {
    // An integer passes at whatever size, so the callers check or clamp the range themselves.
    if (v.is_number_integer()) return v.get<long long>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    // 3.0 gives 3, while 2.5 and 2e9 give nothing. The size limit also keeps the cast below within
    // range.
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e9) return std::nullopt;
    return static_cast<long long>(d);
}

// A bus other than BGM ends up as "sfx"; set_volume() turns unknown buses away before it asks.
std::string section_key(std::string_view bus) { return bus == BGM ? "bgm" : "sfx"; }

}  // namespace

Settings::Settings(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("SETTINGS");
    // init() uses this map to fill in the keys that a save does not have yet.
    for (const Switch& s : SWITCHES) defaults_[std::string(s.key)] = s.default_on;
    build();
}

Settings::~Settings() = default;

// ---- Building -------------------------------------------------------------------------------

void Settings::build() {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    tabs_ = content()->make_child<engine::TabContainer>("Tabs");
    tabs_->set_custom_minimum_size({C::POP_SIZE_SMALL.x - 40.0f, 300.0f});
    // names, titles and the values of Page must keep the same order, because page() uses the enum
    // value as the index into pages_.
    const std::array<std::string_view, 3> names = {"Common", "Performance", "Battle"};
    const std::array<std::string_view, 3> titles = {"SETTINGS_COMMON", "SETTINGS_PERFORMANCE", "SETTINGS_BATTLE"};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* scroll = tabs_->make_child<engine::ScrollContainer>(std::string(names[i]));
        pages_[i] = scroll->make_child<engine::VBoxContainer>("List");
        tabs_->set_tab_title(static_cast<int>(i), std::string(titles[i]));
    }
    tabs_->set_current_tab(0);

    // Battle page: the master switch, then the row it opens, then the rest in table order.
    engine::VBoxContainer* battle = page(P::Battle);
    // Taken by position: auto_choose must stay the first entry of SWITCHES. The later loops leave
    // it out by key, so with another entry in front it would get no box at all.
    add_switch(battle, SWITCHES[0]);
    auto* row = battle->make_child<engine::VBoxContainer>("AutomationRow");
    automation_row_ = row;
    // The loops here and below divide the table between the row, the rest of the battle page and
    // the other pages, so each switch gets one box. Their order on screen is the order in
    // SWITCHES.
    for (const Switch& s : SWITCHES)
        if (contains(ROW_SWITCHES, s.key)) add_switch(row, s);
    row->make_child<engine::Label>("AUTO_ORDER", "OrderTitle");
    order_list_ = row->make_child<engine::VBoxContainer>("OrderList");
    for (const auto& entry : C::AUTO_CHOOSE) {
        auto* r = order_list_->make_child<MoveButton>(std::string(entry.setting), std::string(entry.setting));
        r->key = std::string(entry.setting);
        // A row is both a switch and a place in the order. It is found by key here, while its
        // place is read from the children of order_list_.
        order_rows_[r->key] = r;
        // The handler keeps its own copy of the key, since on_toggled() takes only a view.
        const std::string key = r->key;
        r->toggled.connect(this, [this, key](bool on) { on_toggled(on, key); });
        r->move.connect(this, [this](MoveButton* b, int diff) { on_move(b, diff); });
    }
    for (const Switch& s : SWITCHES)
        if (s.page == P::Battle && s.key != "auto_choose" && !contains(ROW_SWITCHES, s.key)) add_switch(battle, s);
    for (const Switch& s : SWITCHES)
        if (s.page != P::Battle) add_switch(page(s.page), s);

    // Common page: volumes, window size, language, doors.
    engine::VBoxContainer* common = page(P::Common);
    for (std::string_view bus : {BGM, SFX}) {
        auto* line = common->make_child<engine::HBoxContainer>(std::string(bus) + "Row");
        auto* mute = line->make_child<engine::Button>(std::string(bus), std::string(bus) + "Button");
        auto* label = line->make_child<engine::Label>("", std::string(bus) + "Label");
        auto* slider = line->make_child<engine::HSlider>(std::string(bus));
        slider->set_range(0.0, 1.0);
        slider->set_custom_minimum_size({200.0f, 24.0f});
        // Set silently and connected afterwards: value_changed leads to set_volume(), which needs
        // the services and would write the default into the save.
        slider->set_value_no_signal(SoundPlayer::DEFAULT);
        const std::string b(bus);
        slider->value_changed.connect(this, [this, b](double v) { set_volume(b, v); });
        mute->pressed.connect(this, [this, b] { toggle_mute(b); });
        (bus == BGM ? bgm_ : sfx_) = slider;
        (bus == BGM ? bgm_label_ : sfx_label_) = label;
        label->set_text(Util::number(SoundPlayer::DEFAULT * 100.0));
    }
    window_row_ = common->make_child<engine::HBoxContainer>("WindowRow");
    window_row_->make_child<engine::Label>("WINDOW_SIZE", "WindowLabel");
    window_menu_ = window_row_->make_child<engine::OptionButton>("WindowSize");
    // The item order gives a window size index its meaning: first the fixed sizes, then the
    // maximized window, and fullscreen last as SIZE_COUNT - 1. resize_window() relies on it.
    for (const engine::Vec2i& s : SIZES) window_menu_->add_item(std::to_string(s.x) + "\u00d7" + std::to_string(s.y));
    window_menu_->add_item(engine::tr(FULLSCREEN_W));
    window_menu_->add_item(engine::tr(FULLSCREEN));
    // Selected before the handler is connected, so that building the page cannot resize the
    // window.
    window_menu_->select(DEFAULT_SIZE);
    window_menu_->item_selected.connect(this, [this](int i) { set_window_size(i); });
    auto* language_row = common->make_child<engine::HBoxContainer>("LanguageRow");
    language_row->make_child<engine::Label>("LANGUAGE", "LanguageLabel");
    language_menu_ = language_row->make_child<engine::OptionButton>("Language");
    for (const Language& l : LANGUAGE) language_menu_->add_item(std::string(l.name));
    language_menu_->item_selected.connect(this, [this](int i) { set_language(i); });

    auto* doors = content()->make_child<engine::HBoxContainer>("Doors");
    auto* saves = doors->make_child<engine::Button>("SAVE", "Save");
    saves->pressed.connect(this, [this] { show_saves.emit(); });
    auto* credits = doors->make_child<engine::Button>("CREDITS", "Credits");
    credits->pressed.connect(this, [this] { show_credits.emit(); });
    auto* community = doors->make_child<engine::Button>("COMMUNITY", "Community");
    community->pressed.connect(this, [] { (void)engine::os().open_url(C::CHAT_LINK); });
    exit_ = doors->make_child<ConfirmButton>("EXIT", "Exit");
    exit_->confirmed.connect(this, [] { svc().global.quit(); });
    retreat_ = doors->make_child<ConfirmButton>("RETREAT", "Retreat");
    retreat_->confirmed.connect(this, [this] { retreat_now(); });

    auto* footer = content()->make_child<engine::HBoxContainer>("Footer");
    version_ = footer->make_child<engine::Button>(Version::longer_name(), "Version");
    version_->pressed.connect(this, [this] { show_change_log.emit(); });
    // Has no caption; its presses count only in a debug build, see on_debug_pressed().
    auto* debug = footer->make_child<engine::Button>("", "Debug");
    debug->set_custom_minimum_size({24.0f, 24.0f});
    debug->pressed.connect(this, [this] { on_debug_pressed(); });
    refresh_label_ = footer->make_child<engine::Label>("", "RefreshLabel");
    time_reset_ = footer->make_child<engine::Button>("", "TimeReset");
    time_reset_->add_theme_color_override("font_color", Colors::HIGHTLIGHT_FONT);
    time_reset_->hide();
    time_reset_->pressed.connect(this, [this] { on_time_reset_pressed(); });

    // Limits the time for the whole series of presses. It follows real time, so the game speed
    // does not change how fast one has to press.
    debug_timer_ = make_child<engine::Timer>("DebugTimer");
    debug_timer_->set_one_shot(true);
    debug_timer_->set_wait_time(DEBUG_WAIT);
    debug_timer_->set_ignore_time_scale(true);
    debug_timer_->timeout.connect(this, [this] { clicked_count = 0; });
    // Repeats from the moment it enters the tree and keeps running while the popup is closed; the
    // handler does the skipping.
    refresh_timer_ = make_child<engine::Timer>("RefreshTimer");
    refresh_timer_->set_wait_time(REFRESH_INTERVAL);
    refresh_timer_->set_ignore_time_scale(true);
    refresh_timer_->set_autostart(true);
    // Only what is on screen: the menu refreshes them again when it opens.
    refresh_timer_->timeout.connect(this, [this] {
        if (is_visible_in_tree()) refresh_time_labels();
    });
}

engine::VBoxContainer* Settings::page(Page p) const { return pages_[static_cast<std::size_t>(p)]; }

// The key is caption, node name and map key in one. Caption and node name are of no use for
// finding a box later: boxes_ is what the other methods search.
void Settings::add_switch(engine::Control* parent, const Switch& s) {
    auto* box = parent->make_child<engine::CheckBox>(std::string(s.key), std::string(s.key));
    box->set_toggle_mode(true);
    box->set_pressed_no_signal(s.default_on);
    const std::string key(s.key);
    // The master switch has its own handler because it also changes which other controls can be
    // used.
    if (key == "auto_choose") box->toggled.connect(this, [this](bool on) { on_auto_choose_toggled(on); });
    else box->toggled.connect(this, [this, key](bool on) { on_toggled(on, key); });
    boxes_[key] = box;
}

void Settings::ready() {
    Pop::ready();
    Services& s = svc();
    // Held weakly, so the hub does not keep the popup alive.
    s.global.settings = engine::Weak<engine::Node>(this);
    (void)s.named_signals.declare(GlobalTree::changed_signal("auto_choose"));
    (void)s.named_signals.connect(GlobalTree::changed_signal("auto_choose"), this,
                                  [this](const engine::SignalArgs&) { refresh(); });
    s.global.touch_damage_changed_signal.connect(this, [this] { refresh(); });
    s.test.test_changed.connect(this, [this] { refresh(); });
    // A load replaces the values, so everything is applied anew; before a save, the one value not
    // yet in the section is added.
    s.saves.load_all_signal.connect(this, [this] { init(); });
    s.saves.save_all_signal.connect(this, [this] { save_settings(); });
    // The menus' lists count as popups for the HUD and are drawn beyond the screen's edge.
    for (engine::OptionButton* menu : {window_menu_, language_menu_})
        if (engine::PopupMenu* list = menu->menu()) {
            list->add_to_group(std::string(POP_GROUP));
            Util::cancel_pop_menu_clip(list);
        }
    // Runs after the wiring above, so that a signal raised while values are applied already finds
    // its handlers.
    init();
    const bool web = Util::is_web();
    exit_->set_visible(!web);
    window_row_->set_visible(!web && !s.global.is_mobile());
    // refresh() decides this too, but does nothing while the popup is hidden.
    set_shown("bigger_font", s.global.is_mobile());
    refresh_time_labels();
}

// ---- The section ----------------------------------------------------------------------------

Json& Settings::section() {
    Saves& saves = svc().saves;
    // Only a save without the section reads the older file. Its content, or an empty object when
    // it is not one, is stored at once, so later calls find the section and do not read the file
    // again.
    if (!saves.has(SAVE_KEY)) {
        Json legacy = Files::load_save(SAVE, Json::object());
        saves.s(SAVE_KEY, legacy.is_object() ? std::move(legacy) : Json::object());
    }
    return saves.section(SAVE_KEY);
}

const Settings::Switch* Settings::find_switch(std::string_view key) const {
    for (const Switch& s : SWITCHES)
        if (s.key == key) return &s;
    return nullptr;
}

// Looks among the boxes first and then among the order rows; an unknown key gives null, which
// set_shown() passes over.
engine::Control* Settings::control_of(std::string_view key) const {
    if (auto it = boxes_.find(key); it != boxes_.end()) return it->second;
    if (auto it = order_rows_.find(key); it != order_rows_.end()) return it->second;
    return nullptr;
}

// The order matters: the slot number and missing defaults come first, then each stored value is
// checked and applied, then the order list, and last the refresh, which reads the hub that the
// steps before have filled.
void Settings::init() {
    Global& hub = svc().global;
    section();  // the legacy file becomes the section when the save has none
    {
        // This reference is confined to the block, because the section may be replaced once values
        // are being applied.
        Json& dict = section();
        if (auto it = dict.find("save_slot"); it != dict.end()) {
            // An imported or damaged save may hold anything here: only a slot number counts.
            if (auto slot = whole_number(*it); slot && *slot >= 0 && *slot <= 1000000)
                hub.save_slot = static_cast<int>(*slot);
        }
        for (const auto& [key, on] : defaults_)
            if (!dict.contains(key)) dict[key] = on;
    }
    // Applying a value can run effects that save; the dictionary is fetched again for each key.
    std::vector<std::string> keys;
    // The names are copied first: the loop rewrites and erases entries, which must not happen
    // while iterating over the section.
    for (const auto& item : section().items()) keys.push_back(item.key());
    for (const std::string& key : keys) {
        const Json value = section()[key];
        if (const Switch* s = find_switch(key); s || is_order_key(key)) {
            if (!value.is_boolean()) {
                // Not a switch value: the default (none for an order entry, which stays off).
                if (s) section()[key] = s->default_on;
                else section().erase(key);
                // A bad order entry is gone from the section by now, so there is nothing left to
                // read. A bad switch goes on with the default just stored.
                if (!s) continue;
            }
            const bool on = section()[key].get<bool>();
            (void)hub.assign_setting(key, on);
            // Set silently, because hub and section already hold the value.
            if (auto it = boxes_.find(key); it != boxes_.end()) it->second->set_pressed_no_signal(on);
            if (auto it = order_rows_.find(key); it != order_rows_.end()) it->second->set_pressed(on);
        } else if (key == "bgm" || key == "sfx") {
            engine::HSlider* slider = key == "bgm" ? bgm_ : sfx_;
            if (!value.is_number()) {
                set_volume(key == "bgm" ? BGM : SFX, slider->value());  // not a volume: the slider's stands
                continue;
            }
            const double v = std::clamp(value.get<double>(), 0.0, 1.0);
            // Silent, since set_volume() is called directly below and would otherwise run twice.
            // The same value becomes the one that toggle_mute() returns to.
            slider->set_value_no_signal(v);
            (key == "bgm" ? bgm_previous : sfx_previous) = v;
            set_volume(key == "bgm" ? BGM : SFX, v);
        } else if (key == "window_size") {
            // The clamp here only makes the number fit an int; set_window_size() then narrows it
            // to a real choice. A stored -7 becomes -1 and then 0.
            if (auto index = whole_number(value); index && !hub.resized)
                set_window_size(static_cast<int>(std::clamp<long long>(*index, -1, SIZE_COUNT)));
        }
    }
    // The window size is the program's, not the slot's: a later load must not resize it.
    hub.resized = true;
    // A save without an order passes null, for which clean_order() returns the order of the table.
    hub.auto_order = clean_order(section().contains("auto_order") ? section()["auto_order"] : Json());
    // Called here as well as in refresh(), because refresh() returns early on a hidden popup and
    // the rows must match the loaded order even then.
    layout_order();
    refresh();
}

// Returns every entry of C::AUTO_CHOOSE exactly once, with the stored order first. For a table A,
// B, C the stored list C, 5, C, X gives C, A, B: the number, the repetition and the unknown key
// drop out.
std::vector<std::string> Settings::clean_order(const Json& stored) {
    std::vector<std::string> order;
    if (stored.is_array())
        for (const Json& v : stored) {
            if (!v.is_string()) continue;
            const std::string key = v.get<std::string>();
            if (is_order_key(key) && std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
        }
    // Entries the save does not know, such as ones added to the table after it was written, go to
    // the end in table order.
    for (const auto& entry : C::AUTO_CHOOSE)
        if (std::find(order.begin(), order.end(), entry.setting) == order.end()) order.emplace_back(entry.setting);
    return order;
}

// The slot number is the only value left to write: switches, volumes, window size and order enter
// the section when they change.
void Settings::save_settings() { section()["save_slot"] = svc().global.save_slot.get(); }

// ---- Refresh and the enabling rule ----------------------------------------------------------

void Settings::set_shown(std::string_view key, bool on) {
    if (engine::Control* c = control_of(key)) c->set_visible(on);
}

// Decides what is seen, from what the global tree has unlocked. Whether a visible control can be
// used is up to apply_enabling(). Hiding a control leaves its stored value as it is.
void Settings::show_switches() {
    Services& s = svc();
    const GlobalTree& tree = s.global_tree;
    // Here the master is the unlocked ability; in apply_enabling() the same name means the state
    // of the switch.
    const bool master = tree.auto_choose() > 0.0;
    set_shown("auto_choose", master);
    automation_row_->set_visible(master);
    set_shown("auto_relics", tree.relic() && master);
    set_shown("auto_show_hero_traits", tree.unlocked("auto_show_hero_traits") > 0);
    set_shown("quick_choose_hero_boost", tree.unlocked("quick_choose_hero_boost") > 0);
    // Each order row needs its own unlock, on top of the master that shows the row container.
    for (const auto& entry : C::AUTO_CHOOSE) set_shown(entry.setting, tree.unlocked(entry.setting) > 0);
    for (std::string_view key : {"auto_restart", "faster_restart", "auto_add_difficulty"}) set_shown(key, tree.auto_restart());
    set_shown("exclude_gold", tree.no_more_coin_wave());
    set_shown("touch_damage", tree.touch_damage() > 0.0);
    set_shown("show_synergy", tree.team_unlocked());
    // Either feature is enough for the weather panel switch, while day_night below needs its own.
    set_shown("weather_panel", tree.seasons() || tree.day_night());
    set_shown("day_night", tree.day_night());
    set_shown("bigger_font", s.global.is_mobile());
}

// Grays out what would have no effect. Everything in AUTOS needs the master switch, members of
// BOOST also need auto_boost, and order rows also need auto_reward. With the master on and
// auto_reward off, the order rows are disabled, but a box outside BOOST stays usable.
void Settings::apply_enabling() {
    const Global& hub = svc().global;
    const bool master = hub.auto_choose;
    for (std::string_view key : AUTOS) {
        bool on = master;
        if (contains(BOOST, key)) on = on && hub.auto_boost;
        if (is_order_key(key)) {
            if (auto it = order_rows_.find(key); it != order_rows_.end()) it->second->set_disabled(!(on && hub.auto_reward));
        } else if (auto it = boxes_.find(key); it != boxes_.end()) {
            it->second->set_disabled(!on);
        }
    }
}

void Settings::refresh() {
    // A hidden popup misses nothing for good, because pop() runs init(), which ends here.
    if (!is_visible()) return;
    show_switches();
    Global& hub = svc().global;
    // Another screen (the run summary) may have changed a setting: the boxes follow the hub.
    for (const auto& [key, box] : boxes_) box->set_pressed_no_signal(hub.setting(key));
    on_auto_choose_toggled(hub.auto_choose);
    // Sends the hub's values back through the normal path, so a setting changed on another screen
    // reaches the save section too.
    for (std::string_view key : AUTOS) on_toggled(hub.setting(key), key);
    // The slider is the source here; this brings sound player, section, number and colour back in
    // line with it.
    set_volume(BGM, bgm_->value());
    set_volume(SFX, sfx_->value());
    layout_order();
}

// The common path for each switch and order row, whether the player or the code changes it. The
// hub is written first, because apply_enabling() below reads the new state from there.
void Settings::on_toggled(bool pressed, std::string_view key) {
    const std::string k(key);
    (void)svc().global.assign_setting(k, pressed);
    section()[k] = pressed;
    if (auto it = boxes_.find(key); it != boxes_.end()) it->second->set_pressed_no_signal(pressed);
    // The comparison stops a loop: if set_pressed() reports back to this method, the row already
    // has the asked state and is left alone.
    if (auto it = order_rows_.find(key); it != order_rows_.end() && it->second->pressed() != pressed)
        it->second->set_pressed(pressed);
    // These two gate other controls, so the enabling rule has to run again. For the master switch
    // on_auto_choose_toggled() does that.
    if (key == "auto_boost" || key == "auto_reward") apply_enabling();
}

void Settings::on_auto_choose_toggled(bool pressed) {
    // Must come before apply_enabling(), which takes the master's state from the hub.
    on_toggled(pressed, "auto_choose");
    apply_enabling();
}

// ---- The order list -------------------------------------------------------------------------

void Settings::layout_order() {
    const std::vector<std::string> order = svc().global.auto_order.get();
    int place = 0;
    // place counts only keys that have a row, so a key without one leaves no gap. Rows are moved
    // to 0, 1, 2 and so on, which pushes the others down.
    for (const std::string& key : order)
        if (auto it = order_rows_.find(key); it != order_rows_.end()) order_list_->move_child(it->second, place++);
    sort_move_buttons();
}

// Reads the rows in the order they have on screen. That order is what sort_move_buttons() stores,
// so the child list decides and not the map.
std::vector<MoveButton*> Settings::order_rows() const {
    std::vector<MoveButton*> rows;
    for (const auto& child : order_list_->children())
        if (auto* row = dynamic_cast<MoveButton*>(child.get())) rows.push_back(row);
    return rows;
}

void Settings::on_move(MoveButton* row, int diff) {
    // Without a row, from is -1 and the check below refuses the move. So does a target outside the
    // list: the first row with diff -1 would land at -1.
    const int from = row ? row->index() : -1;
    const int to = from + diff;
    if (from >= 0 && to >= 0 && to < static_cast<int>(order_list_->child_count())) order_list_->move_child(row, to);
    sort_move_buttons();
}

// Makes hub and save follow the rows on screen and tells each row which ways it can go: the first
// gets false for the first argument, the last for the second. Call it after each change of the
// child order.
void Settings::sort_move_buttons() {
    const std::vector<MoveButton*> rows = order_rows();
    std::vector<std::string> keys;
    Json list = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->can_move(i > 0, i + 1 < rows.size());
        keys.push_back(rows[i]->key);
        list.push_back(rows[i]->key);
    }
    svc().global.auto_order = keys;
    section()["auto_order"] = std::move(list);
}

MoveButton* Settings::order_row(std::string_view key) const {
    auto it = order_rows_.find(key);
    return it == order_rows_.end() ? nullptr : it->second;
}

engine::CheckBox* Settings::check_box(std::string_view key) const {
    auto it = boxes_.find(key);
    return it == boxes_.end() ? nullptr : it->second;
}

// ---- Opening and closing --------------------------------------------------------------------

void Settings::pop() {
    // The base class goes first because init() ends in refresh(), which returns at once while the
    // popup is not visible.
    Pop::pop();
    init();
    // A retreat means something only while a battle runs.
    retreat_->set_visible(svc().global.in_battle);
    const std::string& locale = svc().global.locale.get();
    // Stays -1 when the current locale is not in LANGUAGE; then no entry is selected and the
    // caption is emptied, so the menu does not name a wrong language.
    int index = -1;
    for (std::size_t i = 0; i < LANGUAGE.size(); ++i)
        if (LANGUAGE[i].code == locale) index = static_cast<int>(i);
    language_menu_->select(index);
    if (index < 0) language_menu_->set_text("");
    refresh_time_labels();
}

void Settings::do_hide() {
    Pop::do_hide();
    // Goes out at each closing, whether or not a switch was changed.
    svc().signals.emit_auto_choose();
}

void Settings::retreat_now() {
    // Closes first, so listeners to retreat find the popup already closed and the auto choose
    // signal already sent.
    do_hide();
    retreat.emit();
}

// ---- Volumes --------------------------------------------------------------------------------

engine::HSlider* Settings::slider(std::string_view bus) const { return bus == BGM ? bgm_ : bus == SFX ? sfx_ : nullptr; }

engine::Label* Settings::volume_label(std::string_view bus) const {
    return bus == BGM ? bgm_label_ : bus == SFX ? sfx_label_ : nullptr;
}

// Applies a volume from 0 to 1 to the sound player, the section and the label, but leaves the
// slider alone, since the slider's own signal leads here. A value that is not finite becomes the
// default. An unknown bus is ignored, which is why the label needs no null check.
void Settings::set_volume(std::string_view bus, double value) {
    engine::HSlider* s = slider(bus);
    if (!s) return;
    const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : SoundPlayer::DEFAULT;
    svc().sound_player.set_volume_db(bus, v);
    section()[section_key(bus)] = v;
    engine::Label* label = volume_label(bus);
    // Shown as a whole percentage: 0.456 reads 46.
    label->set_text(Util::number(std::round(v * 100.0)));
    // The colour is dereferenced directly, so MUTED_COLOR must stay a valid HTML colour.
    label->add_theme_color_override("font_color", v <= 0.0 ? *engine::Color::from_html(MUTED_COLOR) : engine::Color{1, 1, 1});
}

// Muting is simply volume 0; no separate flag is kept. From 0.7 the first press remembers 0.7 and
// goes to 0, the second returns to 0.7. When 0 is remembered, as after loading a muted save, the
// default is used.
void Settings::toggle_mute(std::string_view bus) {
    engine::HSlider* s = slider(bus);
    if (!s) return;
    double& previous = bus == BGM ? bgm_previous : sfx_previous;
    if (s->value() <= 0.0) {
        s->set_value(previous > 0.0 ? previous : SoundPlayer::DEFAULT);
    } else {
        // Remembered before the slider moves to 0, after which the old value would be lost. The
        // slider's signal then calls set_volume().
        previous = s->value();
        s->set_value(0.0);
    }
}

// ---- Window and language --------------------------------------------------------------------

void Settings::set_window_size(int index) {
    if (svc().global.is_mobile()) return;
    // A stored index may come from a damaged or imported save: it always names a choice.
    index = std::clamp(index, 0, SIZE_COUNT - 1);
    section()["window_size"] = index;
    // An earlier change may still be waiting inside resize_window(); left alone, it would wake
    // later and put its older size over the new one.
    resize_task_.cancel();
    resize_task_ = engine::start(this, resize_window(index));
}

// Runs as a coroutine because some steps must wait for the window. The last index is fullscreen,
// the ones below SIZES.size() are fixed sizes and what lies between is the maximized window.
engine::Task Settings::resize_window(int index) {
    resizing_ = true;
    engine::Os& os = engine::os();
    // Noted before anything changes and restored at the end, so that the window stays on its
    // screen even if a step moves it.
    const int screen = os.window_screen();
    if (index == SIZE_COUNT - 1) {
        os.set_fullscreen(true);
    } else {
        // A maximized window is restored only for a fixed size; for the maximized choice it can
        // stay as it is.
        if (index < static_cast<int>(SIZES.size()) && os.window_maximized()) os.restore_window();
        if (os.fullscreen()) {
            os.set_fullscreen(false);
            // The window manager needs a moment before the window takes a new size.
            co_await engine::wait_real(FULLSCREEN_WAIT);
        }
        co_await engine::next_frame();
        if (index < static_cast<int>(SIZES.size())) {
            // Size first, then centre, because the centred position depends on the size.
            os.set_window_size(SIZES[static_cast<std::size_t>(index)]);
            os.center_window();
        } else {
            os.maximize_window();
        }
    }
    os.set_window_screen(screen);
    // init() also comes this way without the menu, so the menu is brought in line here.
    window_menu_->select(index);
    resizing_ = false;
}

void Settings::set_language(int index) {
    if (index < 0 || index >= static_cast<int>(LANGUAGE.size())) return;
    const std::string code(LANGUAGE[static_cast<std::size_t>(index)].code);
    // Choosing the language already in use does not trigger a locale change.
    if (code == svc().global.locale.get()) return;
    svc().global.change_locale(code);
}

// ---- Debug and the daily clock --------------------------------------------------------------

void Settings::on_debug_pressed() {
    Global& hub = svc().global;
    if (!hub.debug_build) return;
    ++clicked_count;
    if (clicked_count < DEBUG_PRESSES) {
        // Started by the first press and not restarted by later ones, so all DEBUG_PRESSES presses
        // must fall within one DEBUG_WAIT; when it runs out, the count returns to 0.
        if (debug_timer_->is_stopped()) debug_timer_->start();
        return;
    }
    clicked_count = 0;
    // Stopped so that the old period cannot cut short the next series.
    debug_timer_->stop();
    // The same step as the "debug" key.
    hub.debug_index = hub.debug_index.get() + 1;
}

void Settings::refresh_time_labels() {
    Times& times = svc().times;
    refresh_label_->set_text(format_tr("REFRESH_IN", {times.next_refresh()}));
    // The reset button is offered only while a manipulated clock is noted; its caption carries the
    // number of resets so far.
    time_reset_->set_visible(times.time_manipulated);
    time_reset_->set_text(engine::tr("RESET") + " " + std::to_string(times.time_manipulation_reset));
}

void Settings::on_time_reset_pressed() {
    Times& times = svc().times;
    times.save_time_again();
    ++times.time_manipulation_reset;
    // Hidden directly, without waiting for the next tick of the refresh timer.
    time_reset_->hide();
}

}  // namespace game
