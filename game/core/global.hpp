#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <build_info.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"
#include "engine/io/result.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/util/random.hpp"
#include "game/core/building_shop.hpp"
#include "game/core/hub_peers.hpp"
#include "game/core/setting.hpp"
#include "game/core/choice_record.hpp"

namespace engine {
class CanvasItem;
class Task;
class Theme;
class Timer;
}  // namespace engine

namespace game {

class Castle;
class Cloud;
class Global;
class Hero;

// The day-night setting lives in the weather service; the hub only passes it on and keeps no copy.
class DayNightSetting {
public:
    DayNightSetting& operator=(bool on);
    bool get() const;
    operator bool() const { return get(); }  // NOLINT(google-explicit-constructor)
};

// Mode of the debug display: 0 off, 1 debug, 2 test. Assigning it runs the hub's debug switch.
class DebugIndex {
public:
    DebugIndex& operator=(int value);
    int get() const { return value_; }
    operator int() const { return value_; }  // NOLINT(google-explicit-constructor)

private:
    friend class Global;
    Global* owner_ = nullptr;
    int value_ = 0;
};

// Extra space around the glyphs of the game's fonts, which follows the language.
struct FontSpacing {
    int line_spacing = 2;  // above and below each bold font's glyphs
    int outline = 2;       // outline of the bold fonts
    int default_font = 1;  // above and below the default font's glyphs
    friend bool operator==(const FontSpacing&, const FontSpacing&) = default;
};

// Values of the project read at run time.
struct ProjectValues {
    engine::Vec2 view_size{1000.0f, 576.0f};
    int window_height = 576;
    bool hdr = false;
    engine::Color bg_color{0.09f, 0.07f, 0.12f, 1.0f};
};

// The hub of the game: the player's settings, the platform and debug flags, the live scene nodes
// many parts need, the node-group switches, the language, scene changes, the game speed, pause,
// the frame rate, the automatic save and the quit sequence. It keeps running while the tree is
// paused.
class Global : public engine::Node {
public:
    static constexpr std::array<std::string_view, 2> LOCALES = {"en", "zh"};
    static constexpr std::array<std::string_view, 2> BOLD_FONTS = {"bold_black", "bold_white"};
    static constexpr std::string_view DEFAULT_FONT = "default";
    static constexpr float CASTLE_OFFSET_X = 1004.0f;
    static constexpr float CASTLE_OFFSET_X_BATTLE = 50.0f;
    static constexpr engine::Vec2 GAME_SIZE{1000.0f, 576.0f};
    static constexpr int MONSTER_PADDING = 20;
    static constexpr std::pair<float, float> Y_RANGE{MONSTER_PADDING, GAME_SIZE.y - MONSTER_PADDING};
    static constexpr int REPAIR_AMOUNT = 20;
    static constexpr double SAVE_INTERVAL = 60.0;
    static constexpr int PAUSE_KEY = 'p';
    static constexpr std::string_view LOADER_SCENE = "MainLoader";
    // Interface tweens last this long at speed 1.
    static constexpr double ANIM_DURATION = 0.3;

    Global();
    ~Global() override;

    // The start-up steps, run once the whole set of services exists (the start banner and the
    // signals it connects to belong to services made after the hub).
    void start();

    // ---- Signals ----------------------------------------------------------------------------
    engine::Signal<> speed_changed;
    engine::Signal<bool> paused;
    engine::Signal<> less_effect_changed;
    engine::Signal<> show_synergy_changed;
    engine::Signal<> weather_panel_changed;
    engine::Signal<> screen_vignette_changed;
    engine::Signal<> touch_damage_changed_signal;
    engine::Signal<> screen_saver_changed;
    engine::Signal<> refresh_damage_info;
    engine::Signal<> handle_nodes_signal;
    engine::Signal<> go_back;
    engine::Signal<> shut_down;
    engine::Signal<> quitting_signal;

    // ---- Player settings (the settings screen stores each under its own name) -------------
    // Automation
    Setting<bool> auto_restart;
    Setting<bool> auto_add_difficulty;
    Setting<bool> faster_restart;
    Setting<bool> auto_choose;
    Setting<bool> auto_reward;
    Setting<bool> auto_hero;
    Setting<bool> auto_relics;
    Setting<bool> auto_boost;
    Setting<bool> auto_choose_hero;
    Setting<bool> auto_choose_relics;
    Setting<bool> auto_choose_coin;
    Setting<bool> auto_choose_repair;
    Setting<bool> auto_choose_paper;
    Setting<bool> auto_choose_xp;
    Setting<bool> auto_choose_gold;
    Setting<bool> auto_show_hero_traits;
    Setting<bool> quick_choose_hero_boost;
    Setting<std::vector<std::string>> auto_order;
    // Display, effects and language
    Setting<bool> screen_shake;
    Setting<bool> slow_down_on_wave_finished;
    Setting<bool> touch_damage;
    DayNightSetting day_night;
    Setting<bool> damage_number;
    Setting<bool> other_number;
    Setting<bool> other_text;
    Setting<bool> show_synergy;
    Setting<bool> weather_panel;
    Setting<bool> less_effect;
    Setting<bool> lower_fps;
    Setting<bool> screen_vignette;
    Setting<bool> wanderers;
    Setting<bool> show_cloud;
    Setting<bool> screen_saver;
    Setting<bool> show_projectiles;
    Setting<bool> notifications;
    Setting<bool> other_notifications;
    Setting<bool> mute_heroes;
    Setting<bool> scientific_notation;
    Setting<bool> raw_number;
    Setting<bool> exclude_gold;
    Setting<bool> bigger_font;
    // "" resolves to default_locale(), a language the game does not ship to English.
    Setting<std::string> locale;
    Setting<int> save_slot;

    // Settings by name, for the settings screen. Each assignment runs the same effect as a direct
    // one. An unknown name or a value of the wrong type changes nothing and says why.
    static std::span<const std::string_view> setting_names();
    bool set_setting(std::string_view name, SettingValue value);
    // A stored value: numbers may come back as reals (a whole real is taken for an integer).
    engine::Result<void> assign_setting(std::string_view name, const nlohmann::json& value);
    std::optional<SettingValue> setting_value(std::string_view name) const;
    nlohmann::json setting_json(std::string_view name) const;
    // A switch by name; false for an unknown name or a setting that is not a switch.
    bool setting(std::string_view name) const;

    // ---- Flags ------------------------------------------------------------------------------
    // The build's debug flag; a test can play a release build by clearing it.
    bool debug_build = build_info::kDebugBuild;
    // The store build: set from the store settings the services start with (--store).
    bool steam_build = false;
    bool show_debug = build_info::kDebugBuild;
    DebugIndex debug_index;
    // The main scene is up and the game may be saved; every scene change clears it.
    bool real_game = false;
    bool in_battle = false;
    // x of the castle's hero line and of its monster spot.
    std::pair<float, float> battle_range{0.0f, 0.0f};
    bool resized = false;
    // A debug build run that behaves as on a phone.
    bool as_mobile = false;
    ProjectValues project;
    HubPeers peers;

    bool is_mobile() const;
    bool is_steam() const { return steam_build; }
    // A debug build with the debug display on.
    bool debug() const { return debug_build && show_debug; }

    // ---- Live scene nodes (handles read as none once their node is freed) ---------------------
    engine::Weak<engine::Node> main;
    engine::Weak<Castle> castle;
    engine::Weak<engine::Node> castle_status;
    engine::Weak<engine::Node> misc_holder;
    engine::Weak<engine::Node> castle_icons;
    engine::Weak<engine::Node> settings;
    engine::Weak<engine::Node> shop;
    Cloud* cloud() const;
    // On phones and tablets the layer handed over is freed at once and none is kept.
    void set_cloud(Cloud* layer);

    // ---- Node groups --------------------------------------------------------------------------
    // "test" shows in test mode, "debug" with debug(), "battle" in battle, "castle" in town; a
    // node in several shows only when all of them agree. Then emits handle_nodes_signal.
    void handle_nodes();
    // "mobile" shows only on phones and tablets, "desktop" everywhere else.
    void toggle_controls();
    bool always_on_top() const { return always_on_top_; }

    // ---- Themes -------------------------------------------------------------------------------
    // The main, square-button and bold-label themes: the bigger form while bigger_font is on on
    // a phone or tablet, else the normal form.
    static constexpr std::string_view AUTO_GROUP = "AUTO";
    static constexpr std::string_view BIGGER_GROUP = "BIGGER";
    static constexpr std::string_view SQUARE_BUTTON_GROUP = "SQUARE_BUTTON";
    static constexpr std::string_view BOLD_LABEL_GROUP = "BOLD_LABEL";
    static constexpr int MOBILE_MENU_SEPARATION = 12;
    static constexpr float BIGGER_SCALE = 1.25f;
    const std::shared_ptr<engine::Theme>& theme() const;
    const std::shared_ptr<engine::Theme>& square_button_theme() const;
    const std::shared_ptr<engine::Theme>& bold_label() const;
    // On phones and tablets, popup menu rows of both forms of the main theme get
    // MOBILE_MENU_SEPARATION between their texts. Run again by the loader; a repeat changes nothing.
    void setup_theme();
    // Controls of "BIGGER" take theme(), of "SQUARE_BUTTON" square_button_theme(), of
    // "BOLD_LABEL" bold_label().
    void auto_size();
    // Controls of "AUTO" show their text as its translation.
    void auto_translate();

    // ---- Language -----------------------------------------------------------------------------
    // The system's language when the game ships it, else "en"; "zh_CN" counts as "zh".
    static std::string default_locale();
    // Assigns the language, saves, and reloads the loader scene.
    void change_locale(std::string_view l);
    const FontSpacing& font_spacing() const { return font_spacing_; }

    // ---- Scenes -------------------------------------------------------------------------------
    // Saves first when asked, forgets the scene's nodes and game flag, replaces the current
    // scene and stops the music. An unknown scene changes nothing (and is logged).
    bool to(std::string_view path, bool save = true);
    bool back_to_main(bool save = true) { return to(LOADER_SCENE, save); }

    // ---- Small queries ------------------------------------------------------------------------
    // A new instance of a registered scene; none for an unknown name.
    std::unique_ptr<engine::Node> instance(std::string_view res) const;
    bool has_hero(std::string_view key) const;
    float left_most() const;
    float right_most() const;
    engine::Vec2 window_size() const { return project.view_size; }
    int window_height() const { return project.window_height; }
    std::string app_name() const;
    bool hdr() const { return project.hdr; }
    engine::Color bg_color() const { return project.bg_color; }
    // The world environment's glow: on exactly when hdr() and less_effect is off.
    bool glow() const { return glow_; }
    void hide_bullet(engine::CanvasItem* sprite) const;
    void handle_meta(std::string_view meta, std::string_view type) const;
    void show_info(std::string_view title, std::string_view message) const;
    std::string number(double n, bool show_int = true, bool add_tail = true) const;
    void touch_damage_changed() { touch_damage_changed_signal.emit(); }
    // The castle's maximum hit points: 1 in the Fragile mode, else the test value when set, else
    // the buildings' and the research's.
    double castle_hp() const;
    // The wallet, the castle's wish pool, the "NEW_DAY" notification, the daily hero.
    void daily_reset();
    // The hub's own generator, reseeded with the day's seed at every call.
    engine::Random& daily_random();

    // ---- Speed and pause ----------------------------------------------------------------------
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale);
    double old_speed() const { return old_speed_; }
    bool need_block() const { return need_block_; }
    // The run controller's block while the view moves to the battle.
    void set_need_block(bool b) { need_block_ = b; }
    double normal_anim_duration() const { return ANIM_DURATION * speed_scale_; }
    // Half speed while a finished wave is cleared, and back. A repeated call changes nothing.
    void slow_down(bool b);
    void pause(bool b);

    // ---- Frame rate ---------------------------------------------------------------------------
    bool screen_saver_on() const { return screen_saver_on_; }
    void tweak_fps(bool on);

    // ---- Saving and quitting ------------------------------------------------------------------
    // The save everything else goes through. Nothing before real_game, and an automatic save is
    // skipped during a battle. True when the save files were written.
    bool save_all(bool automatic = false);
    double save_time() const { return save_time_; }
    // Open web requests, cancelled when the game quits.
    int add_request(std::function<void()> cancel);
    void remove_request(int id);
    std::size_t request_count() const { return requests_.size(); }
    // A phone's back request only emits go_back. Otherwise, once: shut_down, open requests
    // cancelled, an automatic save, music off, quitting_signal, then after 0.1 s the pools are
    // cleaned and after 0.3 s more the program ends.
    void quit(bool is_go_back = false);
    bool quitting() const { return quitting_; }
    // Ends the program at once, without saving.
    void force_quit() { exit_requested_ = true; }
    // The main loop stops once this is set.
    bool exit_requested() const { return exit_requested_; }
    engine::Timer* global_timer() const { return global_timer_; }

    // ---- Offers -------------------------------------------------------------------------------
    // The reward cards after a won wave: at most three, "key" and "count" in each card's extra,
    // the counts adding up to 3, in the order of the final shuffle.
    std::vector<ChoiceRecord> create_wave_reward() const;
    // The multiplier of the big reward cards: 2, or 3 with the research bigger_big_wave_reward.
    int big_scale() const;
    // The cards of a level-up trait offer, one per key in order; hero may be none.
    std::vector<ChoiceRecord> create_boost_choices(const Hero* hero, const std::vector<std::string>& keys) const;
    ChoiceRecord boost_info(const Hero* hero, std::string_view boost_key, bool title_first = false,
                            bool show_next = true) const;
    // Developer aid: 100000 three-key draws of the current reward table, printed.
    void weight_check() const;

    // ---- Building purchases -------------------------------------------------------------------
    // An Upgrade All is running.
    bool updating_buildings = false;
    // One level of one building, when it is unlocked, not at its maximum and the gold covers it.
    // The purchase and building sounds play either way.
    void level_up_building(std::string_view key);
    // Upgrade All: cheapest first over several frames, ordinary buildings before the statues,
    // then every building; a press while one runs does nothing.
    void level_up_buildings();
    // Levels bought and frames waited by the last (or running) Upgrade All.
    int upgrade_purchases() const { return upgrade_purchases_; }
    int upgrade_frames() const { return upgrade_frames_; }
    // Tests hand in a shop of their own; an empty one means the running services.
    void set_building_shop(BuildingShop shop) { building_shop_ = std::move(shop); }

    // ---- Requests and input -------------------------------------------------------------------
    void on_app_request(engine::AppRequest request);
    // Ordinary input: while the window has no focus every event is taken (true). Not on phones.
    bool input(const engine::InputEvent& event);
    // Debug keys and the save key; while paused every event is taken.
    bool unhandled_input(const engine::InputEvent& event);

protected:
    void process(double delta) override;

private:
    friend class DebugIndex;
    friend class DayNightSetting;
    friend struct SettingsTable;

    void assign_debug_index(int value);
    void apply_locale();
    void apply_less_effect();
    engine::Task quit_sequence();
    engine::Task upgrade_all();
    engine::Task buying_pass(const BuildingShop& shop, bool weighted);
    BuildingShop purchase_shop() const;
    void play_purchase_sounds();

    bool always_on_top_ = false;
    bool glow_ = false;
    FontSpacing font_spacing_;
    engine::Weak<Cloud> cloud_;

    double speed_scale_ = 1.0;
    double old_speed_ = 1.0;
    bool need_block_ = false;
    bool screen_saver_on_ = false;
    double save_time_ = 0.0;
    bool switching_debug_ = false;
    int applied_fps_ = 0;
    bool quit_started_ = false;
    bool quitting_ = false;
    bool exit_requested_ = false;
    bool focused_ = true;
    bool handles_input_ = true;
    bool handles_unhandled_input_ = false;
    engine::Timer* global_timer_ = nullptr;
    std::vector<std::pair<int, std::function<void()>>> requests_;
    int next_request_ = 1;
    engine::Random daily_random_;
    BuildingShop building_shop_;
    int upgrade_purchases_ = 0;
    int upgrade_frames_ = 0;

    // Normal and bigger form of each theme.
    struct ThemePair {
        std::shared_ptr<engine::Theme> normal;
        std::shared_ptr<engine::Theme> bigger;
    };
    const std::shared_ptr<engine::Theme>& pick(const ThemePair& pair) const;
    ThemePair main_theme_;
    ThemePair square_button_theme_;
    ThemePair bold_label_theme_;
};

}  // namespace game
