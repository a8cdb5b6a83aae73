#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "engine/time/task.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class CheckBox;
class Control;
class HSlider;
class Label;
class OptionButton;
class TabContainer;
class Timer;
class VBoxContainer;
}  // namespace engine

namespace game {

class ConfirmButton;
class MoveButton;

// The settings screen: every player setting of the hub (automation, automatic restart, display
// and performance switches, volumes, window size, language), the doors to the save slots, the
// credits and the change log, quitting and retreating, and the time to the next daily reset.
//
// It owns the save section "settings": it reads the section into the hub's settings when it
// starts, at every load broadcast and at every opening, and writes it at every save broadcast.
// A save without the section takes the legacy plain file "settings" as its default. The section
// in the save store is the one working dictionary: the screen's changes and the store's
// save_settings act on it alike.
class Settings : public Pop {
public:
    static constexpr std::string_view SAVE = "settings";  // legacy plain file in the data folder
    static constexpr std::string_view SAVE_KEY = "settings";
    static constexpr std::array<std::string_view, 13> AUTOS = {
        "auto_hero",          "auto_boost",         "auto_reward",       "auto_relics",
        "auto_choose_coin",   "auto_choose_hero",   "auto_choose_repair", "auto_choose_paper",
        "auto_choose_xp",     "auto_choose_gold",   "auto_choose_relics", "auto_show_hero_traits",
        "quick_choose_hero_boost"};
    static constexpr std::array<std::string_view, 2> BOOST = {"auto_show_hero_traits", "quick_choose_hero_boost"};
    static constexpr std::string_view FULLSCREEN = "Fullscreen";
    static constexpr std::string_view FULLSCREEN_W = "Fullscreen(Windowed)";
    // Window-size choices 0 to 2; 3 is FULLSCREEN_W and 4 FULLSCREEN.
    static constexpr std::array<engine::Vec2i, 3> SIZES = {{{720, 384}, {1080, 576}, {1620, 864}}};
    static constexpr int SIZE_COUNT = 5;
    static constexpr int DEFAULT_SIZE = 1;
    struct Language {
        std::string_view name;
        std::string_view code;
    };
    static constexpr std::array<Language, 2> LANGUAGE = {{{"English", "en"}, {"简体中文", "zh"}}};
    // Leaving full screen takes the window manager this long.
    static constexpr double FULLSCREEN_WAIT = 1.0;
    // Three presses of the debug button within this time step the debug mode.
    static constexpr double DEBUG_WAIT = 1.0;
    static constexpr double REFRESH_INTERVAL = 1.0;
    static constexpr int DEBUG_PRESSES = 3;
    static constexpr std::string_view MUTED_COLOR = "666666";

    enum class Page { Common, Performance, Battle };
    // One switch of the screen: the hub setting of the same name, its page, and the check box's
    // state as built, which is the setting's default when the section lacks it.
    struct Switch {
        std::string_view key;
        Page page;
        bool default_on;
    };
    // The 33 switches in screen order (the seven automation order entries are rows of the order
    // list instead, with no default of their own).
    static const std::array<Switch, 33> SWITCHES;

    explicit Settings(std::string name = "Settings");
    ~Settings() override;

    int clicked_count = 0;
    double bgm_previous = 0.0;
    double sfx_previous = 0.0;

    // The framework's opening, then the section read again, then the language button.
    void pop() override;
    // Reads the section (also on every load broadcast and at every opening).
    void init();
    // The switches shown by research, the enabling rule, the automation values written back,
    // the volumes and the order list. Nothing while the screen is hidden.
    void refresh();
    // Every switch and order entry.
    void on_toggled(bool pressed, std::string_view key);
    // The master switch: as on_toggled, then the enabling rule.
    void on_auto_choose_toggled(bool pressed);
    // Moves an order row one place up (-1) or down (+1) when that place exists, then rebuilds.
    void on_move(MoveButton* row, int diff);
    // The arrows enabled but at the ends; the hub's and the section's "auto_order" from the rows.
    void sort_move_buttons();
    // Window size by index into SIZES (an index outside 0..4 is clamped); a coroutine when it
    // leaves full screen. Nothing on phones and tablets.
    void set_window_size(int index);
    void set_language(int index);
    void set_volume(std::string_view bus, double value);
    // The music or effects button: mute, or restore the remembered volume (0.25 when none).
    void toggle_mute(std::string_view bus);
    void on_debug_pressed();
    void on_time_reset_pressed();
    // Ends the screen at once (no closing animation), then sends retreat.
    void retreat_now();
    // The section from the working values, at every save broadcast.
    void save_settings();

    // The order of the automatic reward kinds as stored, cleaned: known keys once each in the
    // stored order, the missing ones appended in the table's order. Anything but a list of
    // texts gives the table's order.
    static std::vector<std::string> clean_order(const nlohmann::ordered_json& stored);
    // The defaults captured when the screen started (every switch; the order entries have none).
    const std::map<std::string, bool, std::less<>>& captured_defaults() const { return defaults_; }

    engine::Signal<> show_credits;
    engine::Signal<> retreat;
    engine::Signal<> show_change_log;
    engine::Signal<> show_saves;

    // ---- Parts, for the HUD, the gallery and tests ------------------------------------------
    engine::CheckBox* check_box(std::string_view key) const;
    MoveButton* order_row(std::string_view key) const;
    // The order rows from top to bottom.
    std::vector<MoveButton*> order_rows() const;
    engine::Control* automation_row() const { return automation_row_; }
    engine::HSlider* slider(std::string_view bus) const;
    engine::Label* volume_label(std::string_view bus) const;
    engine::OptionButton* window_menu() const { return window_menu_; }
    engine::Control* window_row() const { return window_row_; }
    engine::OptionButton* language_menu() const { return language_menu_; }
    engine::TabContainer* tabs() const { return tabs_; }
    ConfirmButton* exit_button() const { return exit_; }
    ConfirmButton* retreat_button() const { return retreat_; }
    engine::Button* version_button() const { return version_; }
    engine::Button* time_reset_button() const { return time_reset_; }
    engine::Label* refresh_label() const { return refresh_label_; }
    engine::Timer* debug_timer() const { return debug_timer_; }
    // The window-size change in progress, if any.
    bool resizing() const { return resizing_; }

protected:
    void ready() override;
    void do_hide() override;

private:
    void build();
    engine::VBoxContainer* page(Page p) const;
    void add_switch(engine::Control* parent, const Switch& s);
    // Which switches research and the platform show now.
    void show_switches();
    void apply_enabling();
    void layout_order();
    void refresh_time_labels();
    engine::Task resize_window(int index);
    // The save's section, made from the legacy file when the save has none.
    nlohmann::ordered_json& section();
    const Switch* find_switch(std::string_view key) const;
    engine::Control* control_of(std::string_view key) const;
    void set_shown(std::string_view key, bool on);

    std::map<std::string, bool, std::less<>> defaults_;
    std::map<std::string, engine::CheckBox*, std::less<>> boxes_;
    std::map<std::string, MoveButton*, std::less<>> order_rows_;
    std::array<engine::VBoxContainer*, 3> pages_{};
    engine::TabContainer* tabs_ = nullptr;
    engine::Control* automation_row_ = nullptr;
    engine::VBoxContainer* order_list_ = nullptr;
    engine::HSlider* bgm_ = nullptr;
    engine::HSlider* sfx_ = nullptr;
    engine::Label* bgm_label_ = nullptr;
    engine::Label* sfx_label_ = nullptr;
    engine::Control* window_row_ = nullptr;
    engine::OptionButton* window_menu_ = nullptr;
    engine::OptionButton* language_menu_ = nullptr;
    ConfirmButton* exit_ = nullptr;
    ConfirmButton* retreat_ = nullptr;
    engine::Button* version_ = nullptr;
    engine::Button* time_reset_ = nullptr;
    engine::Label* refresh_label_ = nullptr;
    engine::Timer* debug_timer_ = nullptr;
    engine::Timer* refresh_timer_ = nullptr;
    engine::TaskHandle resize_task_;
    bool resizing_ = false;
};

}  // namespace game
