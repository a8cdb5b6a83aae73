#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/control.hpp"
#include "game/core/choice_record.hpp"
#include "game/progression/dialogues.hpp"

namespace engine {
class Button;
class FileDialog;
class HBoxContainer;
class InputEvent;
class Label;
class Panel;
class RichTextLabel;
class TextureButton;
class TextureRect;
class Timer;
class Tween;
class VBoxContainer;
}  // namespace engine

namespace game {

class ChangeLogPop;
class Choices;
class ConfirmPop;
class CreditsPop;
class DebugActions;
class Currency;
class DamageInfo;
class Dialogue;
class Hero;
class LeaderboardPop;
class SaveIndicator;
class SaveManagement;
class NotificationPop;
class Pop;
class PopupLayer;
class PopupRouter;
class ScreenSaver;
class Segment;
class TeamWidget;
class TermsPop;
class TestConsole;
class Vignette;
class WeatherPanel;

// The HUD: the currency bar, the wave and castle bars, the speed button with its pause step, the
// town's battle and run-setup buttons, the damage panel, material drops, toasts, the saving
// indicator, and the popup layer with every popup the run controller asks for. The run controller
// calls its show_* methods and listens to its signals; the HUD owns the "misc" save section.
class UI : public engine::Control {
public:
    static constexpr int PAUSE_INDEX = 0;
    static constexpr std::string_view SAVE_KEY = "misc";
    static constexpr std::string_view SPEED_PAUSE = "art/ui/speed_pause.png";
    static constexpr std::string_view SPEED_NORMAL = "art/ui/speed_normal.png";
    static constexpr std::string_view SPEED_DOUBLE = "art/ui/speed_double.png";
    static constexpr std::string_view LOADING = "art/ui/loading.png";
    static constexpr int MAX_DROP_LINES = 100;  // a new drop shows only while the list holds no more
    static constexpr double HP_DURATION = 0.3;
    static constexpr std::array<double, 8> DEBUG_SPEEDS = {0.1, 0.25, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0};
    static constexpr std::string_view POP_GROUP = "pop";
    // The run information stays unfolded this long.
    static constexpr double RUN_INFO_TIME = 5.0;

    struct SpeedStep {
        double speed;
        std::string_view icon;
    };

    explicit UI(std::string name = "UI");
    ~UI() override;

    // ---- Saved state ("misc") -----------------------------------------------------------------
    int speed_index = 1;
    int speed_index_debug = 1;
    bool terms_confirmed = false;
    int current_speed_index = 1;
    double hp() const { return hp_; }
    // Stores the nearest whole number and writes the label.
    void set_hp(double value);

    // ---- Displays -----------------------------------------------------------------------------
    void show_currency();
    void show_wave(int w);
    void show_wave_ratio(double d);
    void reset_wave();
    void show_hp(double value, double ratio);
    void start_warning();
    void stop_warning();
    void show_saving();
    // A save failed: the saving indicator shows the reason (a translation key) for a while.
    void show_save_failed(const std::string& reason);
    void setup_game_speed();
    void check_speed_button();
    void pause_over();
    void show_damage_info(bool force = false);
    void hide_damage_info();
    void switch_to(bool battle, bool quit = false);
    void show_ui(bool b);
    bool has_pop() const;
    std::string goal() const;
    // The speed steps the list offers now.
    std::vector<SpeedStep> speed_steps() const;
    // The speed button and the right arrow step +1, the left arrow -1.
    void next_speed(bool set_index, int diff);
    // A monster dropped a material.
    void on_add_material(std::string_view key, int count = 1);
    // The screen saver sees every input event before the interface does.
    bool input(const engine::InputEvent& event);
    // The weather, synergy and bag panels' visibility.
    void show_panels();
    // The weather lock, the panels, the lock toggle and the weather text.
    void refresh_weather();
    // The run information button: folds an open panel, else refreshes and unfolds it.
    void toggle_run_info();
    bool run_info_open() const;
    // The popup layer changed size: open popups and the toasts are placed again.
    void on_layer_resized();

    // ---- Popup hub ----------------------------------------------------------------------------
    // hero_name: the hero's shown name; choices: its trait keys; cards: one record per trait.
    // False when the offer was not shown (another popup is open, or the cards are too few).
    bool show_choices(std::string_view hero_name, const std::vector<std::string>& choices,
                      const std::vector<ChoiceRecord>& cards);
    // The cards of the hero's trait keys, made by the hub.
    bool show_choices(Hero& hero, const std::vector<std::string>& choices);
    void show_wave_choices(const std::vector<ChoiceRecord>& choices, int index);
    void show_hero_choices(const std::vector<ChoiceRecord>& choices);
    void show_relic_choices(const std::vector<ChoiceRecord>& choices);
    void show_terms();
    void show_game_goal();
    // The summary itself is its own screen: the run controller opens it on summary_requested.
    void show_game_over(std::string_view title, bool from_retreat);
    // The summary's closing and its restart.
    void on_summary_go_back();
    void on_summary_restart();
    void break_game(bool quit = false);
    void on_show_hero(std::string_view key);
    // Fills the hero screen for a hero before it opens (set with the screens).
    std::function<void(const std::string&)> prepare_hero_popup;
    // A battle hero's trait list (a hero clicked with no trait point to spend).
    void show_boosts(Hero& hero);
    std::function<void(Hero&)> show_hero_boosts;
    void on_show_extra(std::string_view key);
    void on_battle_pressed();
    void on_settings_pressed();
    void on_settings_retreat();
    // The settings screen's requests: the save slots, the change log (nothing while it is empty)
    // and the credits.
    void show_saves();
    void show_change_log();
    void show_credits();
    // The leaderboard button: the popup gets the lists as last downloaded and opens.
    void on_leaderboard_pressed();
    void on_home_pressed();
    void on_out_pressed();
    void on_shut_down();
    void on_old_save();
    void on_upgrade_all_pressed();
    // The building popup's level_up: the hub buys the next level with gold.
    void on_building_level_up(std::string_view building);
    void on_bag_pressed();
    // ---- Dialogues --------------------------------------------------------------------------
    // The opening dialogue; the caller awaits it.
    engine::Task show_game_start_dialogue();
    // The figure's talk, then the ascension popup.
    void confirm_ascension();
    // The ending: the HUD steps aside for the figure's talk and comes back after it.
    void show_save_the_world();
    // Developer console: 0 the ascension's start, 1 the first sin's talk, 2 the ending's talk.
    void show_ascension(int index);
    // ---- Debug save backups (debug builds only; inside the data folder's backup folder) ------
    void open_backup_dialog(bool save);
    void on_backup_selected(const std::string& path);
    void refresh_back_label();
    // Developer buttons (only in debug builds' "debug" group); what they do is DebugActions'.
    const DebugActions& debug_actions() const { return *debug_actions_; }
    // The screen opened by a building's extra button (by BuildingBoosts' key) once it exists.
    void set_extra_popup(std::string_view key, Pop* popup);
    // The screen registered under `key`, or null.
    Pop* extra_popup(std::string_view key) const;
    void set_building_popup(Pop* popup);

    // ---- Signals to the run controller ----------------------------------------------------------
    engine::Signal<int, engine::Vec2> wave_reward;
    engine::Signal<int> choose_boost;
    engine::Signal<int> choose_hero;
    engine::Signal<int> choose_relic;
    engine::Signal<> start_choose_hero;
    engine::Signal<> start_game;
    engine::Signal<bool, bool, bool> go_back;
    engine::Signal<std::string> test;
    engine::Signal<> move_wanderer;
    engine::Signal<bool> give_up;
    engine::Signal<> clean_up;
    engine::Signal<> terms_confirmed_signal;
    // The run summary should open with (title, from_retreat); its screen listens.
    engine::Signal<std::string, bool> summary_requested;

    // Where a material's icon comes from (the relic store's pictures when unset).
    std::function<engine::TextureId(std::string_view)> material_icon;

    // ---- Parts, for the run controller's screens and tests -------------------------------------
    PopupLayer* popup_layer() const { return popup_layer_; }
    // Which popup opens for which request.
    PopupRouter& popups() const { return *router_; }
    Choices* boost_choices() const { return boost_choices_; }
    Choices* wave_choices() const { return wave_choices_; }
    Choices* hero_choices() const { return hero_choices_; }
    Choices* relic_choices() const { return relic_choices_; }
    TermsPop* terms_pop() const { return terms_pop_; }
    ConfirmPop* back_confirm_pop() const { return back_confirm_; }
    ConfirmPop* force_load_pop() const { return force_load_; }
    DamageInfo* damage_info() const { return damage_info_; }
    NotificationPop* notification_pop() const { return notification_pop_; }
    engine::VBoxContainer* drop_list() const { return drop_list_; }
    Currency* currency(std::string_view key) const;
    Currency* daily_ruby() const { return daily_ruby_; }
    Segment* hp_bar() const { return hp_bar_; }
    Segment* wave_bar() const { return wave_bar_; }
    Segment* wave_time_bar() const { return wave_time_bar_; }
    engine::Label* hp_label() const { return hp_label_; }
    engine::Label* wave_label() const { return wave_label_; }
    engine::RichTextLabel* wave_buff() const { return wave_buff_; }
    engine::Label* speed_label() const { return speed_label_; }
    engine::TextureButton* speed_button() const { return speed_button_; }
    engine::Button* battle_button() const { return battle_button_; }
    engine::Button* run_setup_button() const { return run_setup_button_; }
    engine::Control* run_setup_panel() const { return run_setup_panel_; }
    engine::Label* mode_label() const { return mode_label_; }
    engine::Label* score_label() const { return score_label_; }
    engine::Label* goal_label() const { return goal_label_; }
    engine::Button* upgrade_all_button() const { return upgrade_all_; }
    engine::Button* leaderboard_button() const { return leaderboard_; }
    engine::Control* saving_indicator() const { return saving_; }
    SaveIndicator* save_indicator() const { return save_indicator_; }
    SaveManagement* save_management() const { return save_management_; }
    ChangeLogPop* change_log_pop() const { return change_log_; }
    CreditsPop* credits_pop() const { return credits_; }
    LeaderboardPop* leaderboard_pop() const { return leaderboard_pop_; }
    Vignette* warning() const { return warning_; }
    ScreenSaver* screen_saver() const { return screen_saver_; }
    WeatherPanel* weather_panel() const { return weather_panel_; }
    TeamWidget* synergy_panel() const { return synergy_; }
    engine::Button* bag_button() const { return bag_; }
    engine::Button* run_info_button() const { return run_info_button_; }
    engine::Control* run_info() const { return run_info_; }
    engine::Timer* run_info_timer() const { return run_info_timer_; }
    Dialogue* dialogue() const { return dialogue_; }
    engine::FileDialog* backup_dialog() const { return backup_dialog_; }
    engine::Label* backup_label() const { return backup_label_; }
    engine::Button* test_button() const { return test_button_; }
    TestConsole* test_console() const { return test_console_; }
    engine::HBoxContainer* castle_icons() const { return castle_icons_; }
    bool wave_glowing() const;

protected:
    void ready() override;
    void exit_tree() override;

public:
    // Reads the "misc" section (also on every load broadcast).
    void load_misc();

private:
    void build();
    void connect_signals();
    void over(bool restart, bool clear_and_save, bool quit);
    void save_misc();
    void refresh_mode_label();
    void refresh_battle_button();
    void refresh_run_setup();
    void refresh_leaderboard();
    void refresh_screen_saver();
    void apply_speed_step(double speed, std::string_view icon);
    void refresh_run_info_texts();
    void fold_run_info();
    void on_team_changed();
    engine::Task play_dialogue(DialogueScript lines);
    void build_developer_tools();
    void build_popups();
    void show_choice_popup(Choices* popup, std::string_view title, const std::vector<ChoiceRecord>& cards,
                           bool automatic, int index);

    double hp_ = 0.0;
    std::vector<std::function<void()>> disconnects_;

    PopupLayer* popup_layer_ = nullptr;
    Choices* boost_choices_ = nullptr;
    Choices* wave_choices_ = nullptr;
    Choices* hero_choices_ = nullptr;
    Choices* relic_choices_ = nullptr;
    TermsPop* terms_pop_ = nullptr;
    ConfirmPop* back_confirm_ = nullptr;
    ConfirmPop* force_load_ = nullptr;
    Vignette* warning_ = nullptr;
    DamageInfo* damage_info_ = nullptr;
    NotificationPop* notification_pop_ = nullptr;
    ScreenSaver* screen_saver_ = nullptr;
    engine::VBoxContainer* drop_list_ = nullptr;
    std::map<std::string, Currency*, std::less<>> currencies_;
    Currency* daily_ruby_ = nullptr;
    Segment* hp_bar_ = nullptr;
    Segment* wave_bar_ = nullptr;
    Segment* wave_time_bar_ = nullptr;
    engine::Label* hp_label_ = nullptr;
    engine::Label* wave_label_ = nullptr;
    engine::RichTextLabel* wave_buff_ = nullptr;
    engine::Label* speed_label_ = nullptr;
    engine::TextureButton* speed_button_ = nullptr;
    engine::Control* speed_box_ = nullptr;
    engine::Button* battle_button_ = nullptr;
    engine::Button* run_setup_button_ = nullptr;
    engine::Control* run_setup_panel_ = nullptr;
    engine::Label* mode_label_ = nullptr;
    engine::Control* run_info_ = nullptr;
    engine::Button* run_info_button_ = nullptr;
    engine::Timer* run_info_timer_ = nullptr;
    std::shared_ptr<engine::Tween> run_info_tween_;
    WeatherPanel* weather_panel_ = nullptr;
    TeamWidget* synergy_ = nullptr;
    engine::Button* bag_ = nullptr;
    engine::Button* test_button_ = nullptr;
    std::unique_ptr<DebugActions> debug_actions_;
    TestConsole* test_console_ = nullptr;
    Dialogue* dialogue_ = nullptr;
    engine::Control* backup_box_ = nullptr;
    engine::Label* backup_label_ = nullptr;
    engine::FileDialog* backup_dialog_ = nullptr;
    engine::Label* score_label_ = nullptr;
    engine::Label* goal_label_ = nullptr;
    engine::Button* upgrade_all_ = nullptr;
    engine::Button* leaderboard_ = nullptr;
    engine::Button* settings_button_ = nullptr;
    engine::Button* home_button_ = nullptr;
    engine::Control* saving_ = nullptr;
    SaveIndicator* save_indicator_ = nullptr;
    SaveManagement* save_management_ = nullptr;
    ChangeLogPop* change_log_ = nullptr;
    CreditsPop* credits_ = nullptr;
    LeaderboardPop* leaderboard_pop_ = nullptr;
    engine::TextureRect* loading_icon_ = nullptr;
    engine::HBoxContainer* castle_icons_ = nullptr;
    engine::Control* main_part_ = nullptr;
    std::shared_ptr<engine::Tween> hp_tween_;
    std::shared_ptr<engine::Tween> wave_tween_;
    std::shared_ptr<engine::Tween> saving_tween_;
    std::unique_ptr<PopupRouter> router_;
};

}  // namespace game
