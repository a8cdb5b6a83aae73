/*
 * Holds the central node of the game: settings, themes, language, scene changes, speed, saving,
 * quitting and building purchases. A table ties each setting's name to its field, default and
 * effect; the constructor fills the fields from it quietly, and later assignments go through the
 * field so that the effect can bring themes, language, frame rate or listeners into line. start()
 * needs the services to exist, since it connects to them and creates the timer that quitting waits
 * on. After that process() polls background writes and triggers the timed save, while quitting and
 * Upgrade All run as tasks spread over several frames.
 */
#include "game/core/global.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <variant>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/os/os.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/theme.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/cloud.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/weather.hpp"
#include "game/core/constants.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
#include "game/core/sound_player.hpp"
#include "game/services.hpp"
#include "game/core/signals.hpp"
#include "game/core/test.hpp"
#include "game/core/trait_card.hpp"
#include "game/core/wave_reward.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/devtools/print_on_start.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/info_pop.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace game {

// ---- The settings table ------------------------------------------------------------------------

struct SettingsTable {
    using Field = std::variant<Setting<bool> Global::*, Setting<int> Global::*, Setting<std::string> Global::*,
                               Setting<std::vector<std::string>> Global::*, DayNightSetting Global::*>;
    using Effect = void (*)(Global&);

    // One setting. The default must hold exactly the type of the field: the constructor takes it
    // out with std::get, which throws on any other type, so an int field needs 0 and not false.
    struct Row {
        std::string_view name;
        Field field;
        SettingValue default_value;
        // Null means that nothing has to happen when the setting changes; the code that uses it
        // reads the field when it needs it.
        Effect effect = nullptr;
    };

    // Built on the first call and never changed afterwards, so pointers to rows and views of their
    // names stay valid for the rest of the program.
    static const std::vector<Row>& rows() {
        static const std::vector<Row> table = build();
        return table;
    }

    // A plain scan in table order; null for an unknown name, which every caller turns into its own
    // kind of refusal.
    static const Row* find(std::string_view name) {
        for (const Row& row : rows())
            if (row.name == name) return &row;
        return nullptr;
    }

    // Keeps the order of the table. The views point at the names in the rows, so the list owns no
    // text.
    static const std::vector<std::string_view>& names() {
        static const std::vector<std::string_view> list = [] {
            std::vector<std::string_view> out;
            for (const Row& row : rows()) out.push_back(row.name);
            return out;
        }();
        return list;
    }

private:
    static std::vector<Row> build() {
        // Shared by the two number-format settings, because a change of either one alters how
        // shown figures are written.
        const Effect refresh_damage_info = [](Global& g) { g.refresh_damage_info.emit(); };
        return {
            // Automation: read where the choices are made, no effect of their own.
            {"auto_restart", &Global::auto_restart, true},
            {"auto_add_difficulty", &Global::auto_add_difficulty, false},
            {"faster_restart", &Global::faster_restart, false},
            {"auto_choose", &Global::auto_choose, false},
            {"auto_reward", &Global::auto_reward, false},
            {"auto_hero", &Global::auto_hero, false},
            {"auto_relics", &Global::auto_relics, false},
            {"auto_boost", &Global::auto_boost, false},
            {"auto_choose_hero", &Global::auto_choose_hero, false},
            {"auto_choose_relics", &Global::auto_choose_relics, false},
            {"auto_choose_coin", &Global::auto_choose_coin, false},
            {"auto_choose_repair", &Global::auto_choose_repair, false},
            {"auto_choose_paper", &Global::auto_choose_paper, false},
            {"auto_choose_xp", &Global::auto_choose_xp, false},
            {"auto_choose_gold", &Global::auto_choose_gold, false},
            {"auto_show_hero_traits", &Global::auto_show_hero_traits, false},
            {"quick_choose_hero_boost", &Global::quick_choose_hero_boost, false},
            {"auto_order", &Global::auto_order, std::vector<std::string>{}},
            // Display, effects and language.
            {"screen_shake", &Global::screen_shake, true},
            {"slow_down_on_wave_finished", &Global::slow_down_on_wave_finished, true},
            {"touch_damage", &Global::touch_damage, true, [](Global& g) { g.touch_damage_changed_signal.emit(); }},
            {"day_night", &Global::day_night, true},
            {"damage_number", &Global::damage_number, true},
            {"other_number", &Global::other_number, true},
            {"other_text", &Global::other_text, true},
            {"show_synergy", &Global::show_synergy, true, [](Global& g) { g.show_synergy_changed.emit(); }},
            {"weather_panel", &Global::weather_panel, true, [](Global& g) { g.weather_panel_changed.emit(); }},
            {"less_effect", &Global::less_effect, false, [](Global& g) { g.apply_less_effect(); }},
            {"lower_fps", &Global::lower_fps, false, [](Global& g) { g.tweak_fps(g.screen_saver_on_); }},
            {"screen_vignette", &Global::screen_vignette, true, [](Global& g) { g.screen_vignette_changed.emit(); }},
            {"wanderers", &Global::wanderers, true,
             [](Global& g) {
                 // The effect reads the field and not a parameter, so it relies on the new value
                 // being stored before it runs.
                 if (has_services()) svc().signals.show_wanderers(g.wanderers);
             }},
            {"show_cloud", &Global::show_cloud, true,
             [](Global& g) {
                 // There may be no cloud layer, as on mobile, where set_cloud() refuses it; the
                 // setting is then only stored.
                 if (Cloud* layer = g.cloud()) layer->show_cloud(g.show_cloud);
             }},
            {"screen_saver", &Global::screen_saver, false, [](Global& g) { g.screen_saver_changed.emit(); }},
            {"show_projectiles", &Global::show_projectiles, true},
            {"notifications", &Global::notifications, true},
            {"other_notifications", &Global::other_notifications, true},
            {"mute_heroes", &Global::mute_heroes, false},
            {"scientific_notation", &Global::scientific_notation, false, refresh_damage_info},
            {"raw_number", &Global::raw_number, true, refresh_damage_info},
            {"exclude_gold", &Global::exclude_gold, false},
            {"bigger_font", &Global::bigger_font, true, [](Global& g) { g.auto_size(); }},
            {"locale", &Global::locale, std::string("en"), [](Global& g) { g.apply_locale(); }},
            {"save_slot", &Global::save_slot, 0},
        };
    }
};

namespace {

// A stored value as the type of the setting, or why it cannot be one.
template <class T>
engine::Result<SettingValue> from_json(std::string_view name, const nlohmann::json& v) {
    // Puts the setting's name and the offending value into the error, so that a bad entry can be
    // found from the message alone.
    auto wrong = [&](std::string_view expected) {
        return engine::make_error(engine::ErrorCode::BadArgument, "setting '" + std::string(name) + "': expected " +
                                                                      std::string(expected) + ", got " + v.dump());
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return wrong("true or false");
        return SettingValue(v.get<bool>());
    } else if constexpr (std::is_same_v<T, int>) {
        if (!v.is_number()) return wrong("a whole number");
        // JSON may write a whole number as 3.0, so the value is judged as a double: 3.0 gives 3,
        // while 3.5 is refused. A double holds every 32-bit int exactly, so nothing is lost on the
        // way.
        const double d = v.get<double>();
        // The range is tested before the cast, because converting a double outside the range of
        // int is undefined. 3000000000 is whole but is refused here.
        if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return wrong("a whole number");
        return SettingValue(static_cast<int>(d));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return wrong("a text");
        return SettingValue(v.get<std::string>());
    } else {
        if (!v.is_array()) return wrong("a list of texts");
        std::vector<std::string> list;
        list.reserve(v.size());
        // One item that is not a text refuses the whole list; a partly read list is never
        // returned.
        for (const auto& item : v) {
            if (!item.is_string()) return wrong("a list of texts");
            list.push_back(item.get<std::string>());
        }
        return SettingValue(std::move(list));
    }
}

// Gives the value type behind a settings field, so that the visitors below can name the type to
// take out of a SettingValue or to read from JSON.
template <class S>
struct SettingType;
template <class T>
struct SettingType<Setting<T>> {
    using type = T;
};
// This field keeps no value of its own but is read and written as a bool, so by name it behaves
// like the other switches.
template <>
struct SettingType<DayNightSetting> {
    using type = bool;
};

// The language part of a locale code ("zh_CN.UTF-8" -> "zh"), lower case.
std::string language_of(std::string_view code) {
    // Stops at the first separator of either style, so "en_US", "en-GB" and "EN" all give "en".
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    std::string lang;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lang;
}

// The shipped locale a code stands for, or "" when the game does not ship it.
std::string shipped_locale(std::string_view code) {
    // Only the language part is compared, so the region is lost: "zh_TW" and "zh_CN" lead to the
    // same shipped locale if "zh" is in the list.
    const std::string lang = language_of(code);
    for (std::string_view l : Global::LOCALES)
        if (lang == l) return std::string(l);
    return {};
}

// Worked through: "zh" gives a line spacing of 3 and a default_font of 2, any other locale gives 2
// and 1. The outline is 2 for both.
FontSpacing spacing_for(std::string_view locale) {
    FontSpacing spacing;
    spacing.line_spacing = locale == "zh" ? 3 : 2;
    spacing.outline = 2;
    spacing.default_font = spacing.line_spacing - 1;
    return spacing;
}

std::string local_date_time() {
    // The game's clock, so that a replayed headless game prints the same times.
    const auto now = static_cast<std::time_t>(engine::os().unix_time());
    std::tm parts{};
    localtime_r(&now, &parts);
    // The format gives 19 characters for a four-digit year, plus the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The order matters twice: handle_nodes() pairs these names by position with its array of
// conditions, and a node in several groups is dealt with at the first one listed here.
constexpr std::array<std::string_view, 4> kSwitchedGroups = {"test", "debug", "battle", "castle"};

// Plain buttons under this theme take the square variation's look.
std::shared_ptr<engine::Theme> square_button_look() {
    std::shared_ptr<engine::Theme> t = engine::make_default_theme();
    for (const char* state : {"normal", "hover", "pressed"}) {
        if (const engine::StyleBox* box = t->stylebox("SquareButton", state)) {
            // The box is copied first because the pointer leads into the same theme that the next
            // line changes.
            const engine::StyleBox copy = *box;
            t->set_stylebox("Button", state, copy);
        }
    }
    if (const int* side = t->constant("SquareButton", "min_side")) t->set_constant("Button", "min_side", *side);
    return t;
}

// Labels under this theme are written in the bold font with its outline.
std::shared_ptr<engine::Theme> bold_label_look(int outline) {
    std::shared_ptr<engine::Theme> t = engine::make_default_theme();
    // The font is looked up by name when the theme is built, so "bold" has to be registered before
    // a Global is constructed.
    t->set_font("Label", "font", engine::fonts().find("bold"));
    t->set_constant("Label", "outline_size", outline);
    return t;
}

// Calls fn for the controls in a group and passes over other nodes. Without a tree it does
// nothing, which lets setting effects run before this node has been added to one.
template <class T>
void for_controls_in(engine::SceneTree* tree, std::string_view group, T&& fn) {
    if (!tree) return;
    for (engine::Node* node : tree->nodes_in_group(group))
        if (auto* control = dynamic_cast<engine::Control*>(node)) fn(*control);
}

}  // namespace

// ---- Small field types ---------------------------------------------------------------------------

DayNightSetting& DayNightSetting::operator=(bool on) {
    // The weather service owns the value. Without services the assignment is dropped, not
    // remembered for later.
    if (has_services()) svc().weather.set_day_night(on);
    return *this;
}

// The answer without services is the same as the default in the settings table.
bool DayNightSetting::get() const { return has_services() ? svc().weather.day_night() : true; }

DebugIndex& DebugIndex::operator=(int value) {
    // With an owner the value goes through assign_debug_index(), which wraps it and updates the
    // flags and nodes; without one it is stored as given.
    if (owner_) owner_->assign_debug_index(value);
    else value_ = value;
    return *this;
}

// ---- Start -----------------------------------------------------------------------------------------

Global::Global() : engine::Node("Global") {
    // The node has to keep running while the tree is paused, since process() collects finished
    // writes and the quit waits on a timer below this node.
    set_process_mode(engine::ProcessMode::Always);
    for (const SettingsTable::Row& row : SettingsTable::rows()) {
        std::visit(
            [&](auto member) {
                using S = std::remove_reference_t<decltype(this->*member)>;
                // The day and night switch is left out because its value lives in the weather
                // service; assigning the default here would overwrite that or be lost.
                if constexpr (!std::is_same_v<S, DayNightSetting>) {
                    using T = typename SettingType<S>::type;
                    (this->*member).set_quietly(std::get<T>(row.default_value));
                    (this->*member).bind(this, row.effect);
                }
            },
            row.field);
    }
    // Set directly and not by assignment, so no nodes are switched and no signal is sent while the
    // object is still being built.
    debug_index.owner_ = this;
    debug_index.value_ = debug_build ? 1 : 0;
    // Needs the default locale that the loop has just stored, and must come before the bold label
    // theme, which takes its outline from this result.
    font_spacing_ = spacing_for(locale.get());
    const auto bigger = [](const std::shared_ptr<engine::Theme>& t) {
        return std::shared_ptr<engine::Theme>(t->scaled(BIGGER_SCALE));
    };
    // Each look is made once in both sizes. Switching the font size later only chooses between the
    // two, so controls share these themes and nothing is scaled again.
    main_theme_.normal = engine::make_default_theme();
    main_theme_.bigger = bigger(main_theme_.normal);
    square_button_theme_.normal = square_button_look();
    square_button_theme_.bigger = bigger(square_button_theme_.normal);
    bold_label_theme_.normal = bold_label_look(font_spacing_.outline);
    bold_label_theme_.bigger = bigger(bold_label_theme_.normal);
}

Global::~Global() = default;

void Global::start() {
    show_debug = debug_build;
    // Written past assign_debug_index(), so starting up does not run handle_nodes() or change the
    // test mode.
    debug_index.value_ = debug_build ? 1 : 0;
    // Window-close and back requests come to on_app_request: the platform never quits by itself.
    svc().times.can_refresh.connect(this, [this] { daily_reset(); });
    // assign_debug_index() changes the test mode and then calls handle_nodes() itself; the flag
    // keeps that one switch from handling all nodes twice.
    svc().test.test_changed.connect(this, [this] {
        if (!switching_debug_) handle_nodes();
    });
    global_timer_ = make_child<engine::Timer>("GlobalTimer");
    // A speed set before the node was in a tree was only stored; this passes it on to the tree.
    set_speed_scale(speed_scale_);
    set_process(true);
    if (debug()) svc().print_on_start.print_on_start();
    // Both input flags are decided once here. Switching debug on or off later does not change
    // which input this node listens to.
    handles_unhandled_input_ = debug();
    handles_input_ = !is_mobile();
    setup_theme();
}

// ---- Settings by name ------------------------------------------------------------------------------

std::span<const std::string_view> Global::setting_names() { return SettingsTable::names(); }

// Gives false for an unknown name and also for a value of another type: there is no conversion, so
// an int 1 does not switch on a bool setting. Use assign_setting() for values read from JSON.
bool Global::set_setting(std::string_view name, SettingValue value) {
    const SettingsTable::Row* row = SettingsTable::find(name);
    if (!row) return false;
    return std::visit(
        [&](auto member) {
            using T = typename SettingType<std::remove_reference_t<decltype(this->*member)>>::type;
            T* v = std::get_if<T>(&value);
            if (!v) return false;
            // Assigned through the field and not with set_quietly(), so that the effect bound in
            // the constructor gets its chance to run.
            this->*member = std::move(*v);
            return true;
        },
        row->field);
}

// Turns the JSON value into the field's type first, so a bad value is reported and leaves the
// setting as it was.
engine::Result<void> Global::assign_setting(std::string_view name, const nlohmann::json& value) {
    const SettingsTable::Row* row = SettingsTable::find(name);
    if (!row) return engine::make_error(engine::ErrorCode::NotFound, "'" + std::string(name) + "' is not a hub setting");
    engine::Result<SettingValue> converted = std::visit(
        [&](auto member) {
            using T = typename SettingType<std::remove_reference_t<decltype(this->*member)>>::type;
            return from_json<T>(name, value);
        },
        row->field);
    if (!converted) return converted.error();
    // The result needs no check: the name was found above, and the value was converted to this
    // very field's type.
    set_setting(name, std::move(converted).value());
    return {};
}

std::optional<SettingValue> Global::setting_value(std::string_view name) const {
    const SettingsTable::Row* row = SettingsTable::find(name);
    if (!row) return std::nullopt;
    return std::visit([&](auto member) { return SettingValue((this->*member).get()); }, row->field);
}

// An unknown name gives JSON null, which no known setting yields, so the two cases can be told
// apart.
nlohmann::json Global::setting_json(std::string_view name) const {
    auto value = setting_value(name);
    if (!value) return nullptr;
    return std::visit([](const auto& v) { return nlohmann::json(v); }, *value);
}

// False covers three cases: the switch is off, the name is unknown, or the setting is not a bool,
// such as "save_slot".
bool Global::setting(std::string_view name) const {
    auto value = setting_value(name);
    const bool* on = value ? std::get_if<bool>(&*value) : nullptr;
    return on && *on;
}

// ---- Effects of settings -----------------------------------------------------------------------------

void Global::apply_less_effect() {
    less_effect_changed.emit();
    // Glow needs both the project's HDR and full effects, so turning less_effect off does not
    // bring glow to a project without HDR.
    glow_ = project.hdr && !less_effect;
}

void Global::apply_locale() {
    // A language chosen on the command line holds for the whole program, over the save's.
    const std::string& pinned = engine::translations().pinned_locale();
    // Three outcomes follow: nothing wanted keeps the engine's language, a shipped language is
    // used, and any other falls back to English. In each case the field receives the resolved
    // code, so "zh_CN" ends up as "zh" and is saved that way.
    const std::string wanted = pinned.empty() ? locale.get() : pinned;
    if (wanted.empty()) {
        // The engine's language stays as it chose at start, from the system.
        locale.set_quietly(default_locale());
    } else if (std::string shipped = shipped_locale(wanted); !shipped.empty()) {
        // Stored quietly because this function is itself the effect of the field; a normal
        // assignment would call it again.
        locale.set_quietly(shipped);
        engine::translations().set_locale(shipped);
    } else {
        // A save (an imported one too) can name a language the game does not ship: its texts
        // are read in the tables' own fallback, English, whatever the system's language.
        const std::string fallback = "en";
        log::warning("unknown language '" + wanted + "', using '" + fallback + "'");
        locale.set_quietly(fallback);
        engine::translations().set_locale(fallback);
    }
    font_spacing_ = spacing_for(locale.get());
}

std::string Global::default_locale() {
    std::string shipped = shipped_locale(engine::os().system_locale());
    return shipped.empty() ? std::string("en") : shipped;
}

void Global::change_locale(std::string_view l) {
    // The effect resolves the code during the assignment, so the save that follows already holds
    // the final one.
    locale = std::string(l);
    save_all();
    back_to_main(false);
}

// ---- Flags and the debug switch ------------------------------------------------------------------------

bool Global::is_mobile() const { return Util::is_mobile() || (debug_build && as_mobile); }

// Moves round the three levels: 0 is off, 1 shows debug, 2 also turns on the test mode. Values
// outside wrap, so 3 gives 0, 4 gives 1 and -1 gives 2.
void Global::assign_debug_index(int value) {
    if (value == debug_index.value_) return;
    // A plain % keeps the sign of a negative value.
    const int index = ((value % 3) + 3) % 3;
    debug_index.value_ = index;
    show_debug = index > 0;
    switching_debug_ = true;  // the test-mode change below runs handle_nodes once, here
    if (has_services()) svc().test.set_test(index > 1);
    switching_debug_ = false;
    handle_nodes();
}

// ---- Scene nodes and groups --------------------------------------------------------------------------------

Cloud* Global::cloud() const { return cloud_.get(); }

// On mobile the layer is refused: it is queued for deletion and cloud() stays null, so callers
// have to test for null.
void Global::set_cloud(Cloud* layer) {
    if (layer && is_mobile()) {
        layer->queue_free();
        layer = nullptr;
    }
    cloud_ = layer;
}

void Global::handle_nodes() {
    always_on_top_ = debug();
    // Debug runs keep the window above the editor and the console; asked only on a change.
    if (engine::os().always_on_top() != always_on_top_) engine::os().set_always_on_top(always_on_top_);
    if (engine::SceneTree* t = tree()) {
        const bool test_mode = has_services() && svc().test.test();
        // Same order as kSwitchedGroups: test, debug, battle, castle. The last two are opposites,
        // so a node in both of them is never shown.
        const std::array<bool, 4> allowed = {test_mode, debug(), in_battle, !in_battle};
        for (std::size_t g = 0; g < kSwitchedGroups.size(); ++g) {
            for (engine::Node* node : t->nodes_in_group(kSwitchedGroups[g])) {
                // A node in several of the groups is handled once, at the first of them.
                bool handled = false;
                for (std::size_t earlier = 0; earlier < g && !handled; ++earlier)
                    handled = node->is_in_group(kSwitchedGroups[earlier]);
                if (handled) continue;
                // The node is visible only if every one of its groups allows it. A node in "debug"
                // and "battle" needs debug on and a battle running; outside a battle the second
                // test hides it even in debug.
                bool visible = allowed[g];
                for (std::size_t later = g + 1; later < kSwitchedGroups.size() && visible; ++later)
                    if (node->is_in_group(kSwitchedGroups[later])) visible = allowed[later];
                if (auto* item = dynamic_cast<engine::CanvasItem*>(node)) item->set_visible(visible);
            }
        }
    }
    handle_nodes_signal.emit();
}

// The two groups are shown in turn, never together. A node in both follows the "desktop" rule, as
// that loop runs last.
void Global::toggle_controls() {
    const bool mobile = is_mobile();
    if (engine::SceneTree* t = tree()) {
        for (engine::Node* node : t->nodes_in_group("mobile"))
            if (auto* item = dynamic_cast<engine::CanvasItem*>(node)) item->set_visible(mobile);
        for (engine::Node* node : t->nodes_in_group("desktop"))
            if (auto* item = dynamic_cast<engine::CanvasItem*>(node)) item->set_visible(!mobile);
    }
    if (has_services()) svc().test.p(std::string("Is mobile: ") + (mobile ? "true" : "false"));
}

// ---- Themes ---------------------------------------------------------------------------------------------------

const std::shared_ptr<engine::Theme>& Global::pick(const ThemePair& pair) const {
    // The bigger look needs both the setting and a mobile run; on a desktop bigger_font changes
    // nothing.
    return bigger_font && is_mobile() ? pair.bigger : pair.normal;
}

const std::shared_ptr<engine::Theme>& Global::theme() const { return pick(main_theme_); }
const std::shared_ptr<engine::Theme>& Global::square_button_theme() const { return pick(square_button_theme_); }
const std::shared_ptr<engine::Theme>& Global::bold_label() const { return pick(bold_label_theme_); }

void Global::setup_theme() {
    if (!is_mobile()) return;
    // Menu rows here have no gap of their own: the row height is the text line plus the gap, so a
    // second call sets the same height again.
    for (engine::Theme* t : {main_theme_.normal.get(), main_theme_.bigger.get()}) {
        const engine::FontId* font = t->font("Default", "font");
        const int* size = t->font_size("Default", "font_size");
        // If the theme names no font or size, font 0 at size 16 is measured instead.
        const float line = engine::font_metrics().line_height(font ? *font : 0, size ? *size : 16);
        t->begin_update();
        t->set_constant("PopupMenu", "v_separation", MOBILE_MENU_SEPARATION);
        // Rounded up so that the text is never cut: a line of 21.3 counts as 22 before the gap is
        // added.
        t->set_constant("PopupMenu", "item_height", static_cast<int>(std::ceil(line)) + MOBILE_MENU_SEPARATION);
        t->end_update();
    }
}

// Hands out the themes again after the choice between normal and bigger may have changed. A
// control in more than one of the groups ends with the theme of the last one handled.
void Global::auto_size() {
    engine::SceneTree* t = tree();
    for_controls_in(t, BIGGER_GROUP, [this](engine::Control& c) { c.set_theme(theme()); });
    for_controls_in(t, SQUARE_BUTTON_GROUP, [this](engine::Control& c) { c.set_theme(square_button_theme()); });
    for_controls_in(t, BOLD_LABEL_GROUP, [this](engine::Control& c) { c.set_theme(bold_label()); });
}

void Global::auto_translate() {
    // Controls keep the key and translate it when they show it, so a later change of language
    // still reaches them; a control already translating is refreshed for the current language.
    for_controls_in(tree(), AUTO_GROUP, [](engine::Control& c) {
        if (c.auto_translate()) c.propagate_translation_changed();
        else c.set_auto_translate(true);
    });
}

// ---- Scenes ---------------------------------------------------------------------------------------------------

bool Global::to(std::string_view path, bool save) {
    engine::SceneTree* t = tree();
    if (!t || !engine::scenes().has(path)) {
        log::error("cannot change to scene '" + std::string(path) + "': no such scene");
        return false;
    }
    // The new scene is made before anything is saved or let go, so a failure leaves the running
    // scene untouched.
    std::unique_ptr<engine::Node> scene = engine::scenes().make(path);
    if (!scene) return false;  // the registry has said why
    if (save) save_all();
    // Must come after the save, because save_all() refuses when real_game is false. From here
    // until it is set again, timed saves do nothing.
    real_game = false;
    // Dropped before the change, so that code run by the new scene cannot reach the old castle
    // through this node.
    castle.reset();
    main.reset();
    t->change_scene(std::move(scene));
    // Whatever paused the old scene (the menu over a battle, where the language and the save
    // slots are chosen) goes with it: the new scene runs, or the loader would wait for ever.
    if (t->paused()) pause(false);
    if (peers.stop_bgm) peers.stop_bgm();
    return true;
}

// ---- Small queries ------------------------------------------------------------------------------------------------

std::unique_ptr<engine::Node> Global::instance(std::string_view res) const {
    // Returns null quietly for an unknown scene, while to() logs an error. The caller owns the new
    // node, which is not yet in the tree.
    if (!engine::scenes().has(res)) return nullptr;
    return engine::scenes().make(res);
}

bool Global::has_hero(std::string_view key) const {
    const Castle* c = castle.get();
    if (!c) return false;
    return c->has_hero(key);
}

// Without a castle both edges are 0, so a caller sees a range of no width.
float Global::left_most() const {
    const Castle* c = castle.get();
    return c ? c->left_edge() : 0.0f;
}

float Global::right_most() const {
    const Castle* c = castle.get();
    // The right edge is drawn in by 5: a castle ending at 300 gives 295. The left edge has no such
    // margin.
    return c ? c->right_edge() - 5.0f : 0.0f;
}

std::string Global::app_name() const { return engine::tr("TITLE"); }

void Global::hide_bullet(engine::CanvasItem* sprite) const {
    // Shows as well as hides: the sprite follows show_projectiles, so a call with the setting on
    // makes it visible.
    if (sprite) sprite->set_visible(show_projectiles);
}

void Global::handle_meta(std::string_view meta, std::string_view type) const { svc().info_pop.show_meta(meta, type); }

void Global::show_info(std::string_view title, std::string_view message) const {
    svc().info_pop.show_info(title, message);
}

std::string Global::number(double n, bool show_int, bool add_tail) const {
    return Util::number(n, show_int, add_tail, scientific_notation);
}

double Global::castle_hp() const {
    const Services& s = svc();
    // The order is a priority. A fragile difficulty gives 1 whatever else is set, then a positive
    // value from the test mode wins, and only then do the boosts add up.
    if (s.difficulty.fragile()) return 1.0;
    if (s.test.test() && s.test.castle_hp > 0.0f) return s.test.castle_hp;
    return s.building_boosts.value("castle_hp") + s.building_boosts.value("statue_wall") + s.global_tree.wall_hp();
}

// Runs when the times service signals can_refresh. The peers are optional callbacks, so each one
// is tested before it is called.
void Global::daily_reset() {
    if (peers.wallet_daily_reset) peers.wallet_daily_reset();
    // The ascension cut-scene's castle has no wish pool.
    if (Castle* c = castle.get())
        if (WishPool* pool = c->wish_pool.get()) pool->reset();
    svc().notifications.emit(engine::tr("NEW_DAY"));
    if (peers.new_daily_hero) peers.new_daily_hero();
}

engine::Random& Global::daily_random() {
    // Seeded again on every call, so each call starts the day's sequence from its beginning. To
    // draw several different numbers, keep the reference and do not call this between draws.
    daily_random_.set_seed(static_cast<std::uint64_t>(peers.seed_today ? peers.seed_today() : 0));
    return daily_random_;
}

// ---- Speed, pause and frame rate ------------------------------------------------------------------------------

void Global::set_speed_scale(double scale) {
    // Stored even without a tree, so that start() can apply it later.
    speed_scale_ = scale;
    if (engine::SceneTree* t = tree()) t->set_time_scale(scale);
    speed_changed.emit();
}

void Global::slow_down(bool b) {
    // A second call the same way would store the half speed as the one to restore.
    if (b == need_block_) return;
    if (b) {
        // Remembers the speed to return to: from 2.0 the game goes to 0.5 and back to 2.0. A speed
        // set during the slow-down lasts only until the release, which restores this one.
        old_speed_ = speed_scale_;
        set_speed_scale(0.5);
    } else {
        set_speed_scale(old_speed_);
    }
    need_block_ = b;
}

void Global::pause(bool b) {
    if (engine::SceneTree* t = tree()) t->set_paused(b);
    else if (has_services()) svc().test.p("cannot get tree");
    // Listeners are told even when there was no tree to pause.
    paused.emit(b);
}

void Global::tweak_fps(bool on) {
    screen_saver_on_ = on;
    // Desktop runs at 120 or a reduced 60, mobile at half of that, 60 or 30. Physics takes half
    // the frame target, so it ticks between 15 and 60 times a second.
    int target = (screen_saver_on_ || lower_fps) ? 60 : 120;
    if (is_mobile()) target /= 2;
    engine::SceneTree* t = tree();
    // Without a tree the target is not recorded as applied, so the next call with a tree still
    // sets it. An unchanged target is skipped.
    if (!t || applied_fps_ == target) return;
    applied_fps_ = target;
    t->set_target_fps(target);
    t->set_physics_ticks_per_second(target / 2);
}

// ---- Saving ------------------------------------------------------------------------------------------------------

bool Global::save_all(bool automatic) {
    // Scenes outside a real game, such as the one to() has just changed to, must not write over
    // the save.
    if (!real_game) return false;
    // Only automatic saves are held back by a battle; a direct call goes through, so callers that
    // must not save there test in_battle themselves.
    if (automatic && in_battle) return false;
    // The files are written off the frame; a failure is told as a save's failure always is.
    return svc().saves.save_all_in_background();
}

void Global::process(double) {
    // Comes before the tree and interval checks, so background writes are polled on every frame.
    svc().saves.poll_writes();
    engine::SceneTree* t = tree();
    if (!t) return;
    // The unscaled frame time: real seconds whatever the speed, even at a time scale of 0.
    save_time_ += t->real_delta();
    if (save_time_ < SAVE_INTERVAL) return;
    if (svc().test.printing()) svc().test.p("==AUTO SAVE==", local_date_time());
    // A save due in a battle is dropped, not made up once the battle ends.
    save_time_ -= SAVE_INTERVAL;
    save_all(true);
}

// Keeps a way to cancel something still open when the game quits. The id is what remove_request()
// needs once it has ended normally; an empty function is allowed and skipped.
int Global::add_request(std::function<void()> cancel) {
    const int id = next_request_++;
    requests_.emplace_back(id, std::move(cancel));
    return id;
}

void Global::remove_request(int id) {
    // An id already removed, or cleared by a quit, is simply not found.
    std::erase_if(requests_, [id](const auto& r) { return r.first == id; });
}

// ---- Quitting ------------------------------------------------------------------------------------------------------

void Global::quit(bool is_go_back) {
    if (quit_started_) return;
    // Going back only tells the listeners. quit_started_ stays false, so a real quit can still
    // follow.
    if (is_go_back) {
        go_back.emit();
        return;
    }
    quit_started_ = true;  // before any listener runs, so a quit from one of them changes nothing
    shut_down.emit();
    // The list is moved out first, because a cancel function may call remove_request() or
    // add_request(), which would change the vector during the loop.
    auto open = std::move(requests_);
    requests_.clear();
    for (auto& [id, cancel] : open)
        if (cancel) cancel();
    quitting_ = true;
    // Counts as automatic, so quitting in the middle of a battle does not save that battle.
    save_all(true);
    if (peers.stop_bgm) peers.stop_bgm();
    quitting_signal.emit();
    // The rest is spread over time as a task, about 0.4 seconds on the global timer, and the wait
    // for the writes comes at its end.
    engine::start(this, quit_sequence());
}

engine::Task Global::quit_sequence() {
    co_await Util::wait_for(global_timer_, 0.1);
    svc().pool.clean();
    co_await Util::wait_for(global_timer_, 0.3);
    // The quit's own save is on the disk before the game may end.
    svc().saves.finish_writes();
    // Only raises a flag. It must stay last, after the writes have finished, because it marks the
    // point from which the program may end.
    exit_requested_ = true;
}

// ---- Offers ------------------------------------------------------------------------------------------------------

std::vector<ChoiceRecord> Global::create_wave_reward() const {
    // Read from the inside out: the current state gives the weights, a draw picks by those
    // weights, and the picks become cards.
    return WaveReward::cards(WaveReward::draw(WaveReward::weights(WaveRewardState::from_services())));
}

int Global::big_scale() const { return WaveReward::big_scale(); }

std::vector<ChoiceRecord> Global::create_boost_choices(const Hero* hero, const std::vector<std::string>& keys) const {
    return TraitCard::create_boost_choices(svc().skill_boosts, hero, keys);
}

ChoiceRecord Global::boost_info(const Hero* hero, std::string_view boost_key, bool title_first, bool show_next) const {
    return TraitCard::boost_info(svc().skill_boosts, hero, boost_key, title_first, show_next);
}

void Global::weight_check() const { (void)WaveReward::weight_check(); }

// ---- Building purchases ------------------------------------------------------------------------------------------

namespace {

// In the first pass of Upgrade All a statue ranks at this many times its price, so the ordinary
// buildings are bought first.
constexpr double kStatueRankScale = 100.0;

}  // namespace

// A shop set from outside is used only if it is complete; otherwise one is made from the services.
// It is returned by value, so a running task keeps its own copy.
BuildingShop Global::purchase_shop() const { return building_shop_.complete() ? building_shop_ : BuildingShop::from_services(); }

void Global::play_purchase_sounds() {
    if (!has_services()) return;
    svc().sound_player.play_sfx("purchase", false);
    svc().sound_player.play_sfx("building");
}

void Global::level_up_building(std::string_view key) {
    play_purchase_sounds();
    const BuildingShop s = purchase_shop();
    const std::vector<std::string> keys = s.keys();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        log::error("cannot buy a level of building '" + std::string(key) + "': no such building");
        return;
    }
    // The popup hides the button of a locked or finished building, but nothing else may buy one.
    if (s.maxed(key) || !s.unlocked(key)) return;
    // The price is that of the next level: at level 3 the cost of level 4 is asked.
    const double price = s.cost(key, s.level(key) + 1);
    // The level is raised only after the payment has gone through, so a refusal costs nothing and
    // gives nothing.
    if (s.gold() >= price && s.pay(price)) s.level_up(key);
}

void Global::level_up_buildings() {
    // A second press during a run is ignored. The flag is cleared at the end of upgrade_all(),
    // after both passes.
    if (updating_buildings) return;
    updating_buildings = true;
    upgrade_purchases_ = 0;
    upgrade_frames_ = 0;
    play_purchase_sounds();
    engine::start(this, upgrade_all());
}

engine::Task Global::upgrade_all() {
    // The shop lives in this task, which waits for both passes, so the reference they hold stays
    // valid across frames.
    const BuildingShop s = purchase_shop();
    co_await buying_pass(s, true);
    co_await buying_pass(s, false);
    updating_buildings = false;
}

engine::Task Global::buying_pass(const BuildingShop& s, bool weighted) {
    // Copied once for the whole pass: best points into this list, so it must not change while the
    // pass runs.
    const std::vector<std::string> keys = s.keys();
    int steps = 0;
    for (;;) {
        ++steps;
        const std::string* best = nullptr;
        double best_rank = 0.0;
        double best_price = 0.0;
        for (const std::string& key : keys) {
            if (!s.unlocked(key) || s.maxed(key)) continue;
            const double price = s.cost(key, s.level(key) + 1);
            // Ranking is separate from paying. In the first pass a statue at 50 ranks at 5000,
            // behind an ordinary building at 400, yet it would still cost 50.
            const double rank = weighted && s.is_statue(key) ? price * kStatueRankScale : price;
            // Only a strictly lower cost wins, so on a tie the earlier row is bought.
            if (!best || rank < best_rank) {
                best = &key;
                best_rank = rank;
                best_price = price;
            }
        }
        // Gold is read at every step: what was gained or spent while the pass waited counts.
        if (!best || best_rank > s.gold()) break;
        // A refused payment would be offered again at once, for ever.
        if (!s.pay(best_price)) break;
        s.level_up(*best);
        ++upgrade_purchases_;
        // Gives the frame back after every UPGRADE_BATCH purchases, so that a long run does not
        // freeze the game.
        if (steps % C::UPGRADE_BATCH == 0) {
            ++upgrade_frames_;
            co_await engine::next_frame();
        }
    }
    // Each pass ends by waiting one more frame, even if it bought nothing, so the whole run takes
    // at least two.
    ++upgrade_frames_;
    co_await engine::next_frame();
}

// ---- Requests and input ----------------------------------------------------------------------------------------------

void Global::on_app_request(engine::AppRequest request) {
    switch (request) {
        case engine::AppRequest::CloseRequest: quit(); break;
        case engine::AppRequest::GoBackRequest: quit(true); break;
        case engine::AppRequest::Background:
            // Tested here because save_all() without an argument would also save during a battle.
            if (!in_battle) save_all();
            break;
        case engine::AppRequest::FocusIn: focused_ = true; break;
        case engine::AppRequest::FocusOut: focused_ = false; break;
        case engine::AppRequest::Foreground:
        case engine::AppRequest::Resized: break;
    }
}

// True only on a non-mobile run while the window has lost the focus.
bool Global::input(const engine::InputEvent&) { return handles_input_ && !focused_; }

bool Global::unhandled_input(const engine::InputEvent& event) {
    if (!handles_unhandled_input_) return false;
    const engine::ActionMap& actions = engine::action_map();
    // Steps through the three levels; after 2 the assignment wraps back to 0.
    if (debug_build && actions.is_press(event, "debug")) debug_index = debug_index.get() + 1;
    if (actions.is_press(event, "save") && !in_battle) save_all();
    // Repeats of a held key are ignored, otherwise holding it would switch the pause on and off.
    if (const auto* key = event.as<engine::KeyEvent>();
        key && debug() && key->pressed && !key->echo && key->keycode == PAUSE_KEY && !key->mods.ctrl) {
        if (engine::SceneTree* t = tree()) pause(!t->paused());
    }
    // Read after the key was handled, so the press that pauses already returns true and the one
    // that resumes returns false.
    engine::SceneTree* t = tree();
    return t && t->paused();
}

}  // namespace game
